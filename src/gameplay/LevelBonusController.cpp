#include "gameplay/LevelBonusController.h"
