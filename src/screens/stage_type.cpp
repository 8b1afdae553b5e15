/*
 * Gives each StageType its enumerator's name, and "Failed" for a value outside the enum.
 */
#include "screens/stage_type.h"

const char* stageTypeName(StageType type) {
    switch (type) {
    case StageType::FirstCompleted: return "FirstCompleted";
    case StageType::Completed: return "Completed";
    case StageType::TimeUp: return "TimeUp";
    case StageType::Failed: return "Failed";
    }
    return "Failed";
}
