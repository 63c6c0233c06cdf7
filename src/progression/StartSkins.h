#pragma once

#include <string>

// Skins to show from the first level on, by asset name, whatever the catalogues have selected
// (the command line's --skin and --table, for screenshots). A preview: nothing is stored. Bound in
// the service container by whoever asks for it.
struct StartSkins {
    std::string popIt;
    std::string table;
};
