#include "gameplay/PopItItem.h"
