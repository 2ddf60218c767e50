#pragma once

#include <string>
#include <vector>

#include "platform/ProgramPlaces.h"

namespace flk::app {

// "--batch FOLDER RESULTDIR [--jobs N] [--watch]": the console batch (see the README), and
// "--batch-worker RESULTDIR", one of its check workers.
bool isBatchCommand(const std::vector<std::string>& arguments);
// Runs the command; the process's exit code.
int runBatchCommand(const std::vector<std::string>& arguments,
                    const platform::ProgramPlaces& places);

}  // namespace flk::app
