// Host and test side: switches that make host services fail on purpose, so
// that the plug-in's failure paths can be exercised. The plug-in never calls these.
#pragma once

namespace cadhost {
namespace db {

enum class Failure {
    DocLock,                 // AcAxDocLock::lockStatus() answers eLockViolation
    DeepClone,               // AcDbDatabase::deepCloneObjects fails
    WipeoutImageDefinition,  // AcDbWipeout::createImageDefinition fails
    WipeoutOrientation,      // AcDbWipeout::setOrientation answers false
    WipeoutClipBoundary,     // AcDbWipeout::setClipBoundary fails
    WipeoutDefaults,         // AcDbWipeout::setDatabaseDefaults fails
    Count
};

void SetFailure(Failure which, bool fail);
bool ShouldFail(Failure which);
void ClearFailures();

}  // namespace db
}  // namespace cadhost
