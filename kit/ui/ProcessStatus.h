/*
 * Gives the states by which ProcessStatusUI picks icon and text.
 */
#pragma once

namespace Brightloop {

enum class ProcessStatus { InProcess = 0, Complete = 1, Failed = 2 };

}  // namespace Brightloop
