#pragma once
// The system services' part of a session.
namespace cadhost {
// Back to a new session's state: "ACAD" empty, the clipboard empty and
// closed, the system's user name, no faults, no global block or search left
// open, no last error.
void resetSystemServices();
// getenv and setenv for scripts, and the host's own (cadhost-clipboard) and
// (cadhost-set-clipboard TEXT).
void registerSystemLispFunctions();
}  // namespace cadhost
