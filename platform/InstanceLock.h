#pragma once
// The single-instance guard: a per-user lock file held with flock for the life of the process.
#include <string>

namespace platform {

// Where the lock named `name` lives: $XDG_RUNTIME_DIR/<name> when that variable names an absolute
// folder, else <system temp folder>/<name>.<uid> (the uid keeps users of a shared temp folder
// from shutting each other out).
std::string InstanceLockPath(const std::string& name);

// Takes the lock named `name` and keeps it until the process ends (the descriptor is never
// closed; the system releases it at exit). Returns false only when someone already holds it:
// another process, or this one through an earlier call. Any other failure (no folder, no
// permission) counts as taken, so a broken folder never keeps the program from starting.
bool HoldInstanceLock(const std::string& name);

}  // namespace platform
