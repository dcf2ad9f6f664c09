// The demonstration test that ./run.sh starts the player on: a small test in Russian with several
// sections that takes a student through every kind of question the player can show (multiple
// choice with one and with several right options, typed answers, one with numbers a script
// draws, ordering, matching and classification), a 30-minute limit and a profile that shows the
// results.
#pragma once

#include <memory>

#include "model/kvTest.h"
#include "model/kvTestProfile.h"

namespace kv {

// The classes of the program must be registered first (RegisterProgramClasses).
std::unique_ptr<TkvTest> MakeExampleTest();
std::unique_ptr<TkvTestProfile> MakeExampleProfile();

// The container title of the example.
AnsiString ExampleTitle();

}  // namespace kv
