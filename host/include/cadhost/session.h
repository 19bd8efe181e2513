#pragma once
// A session of the host: its own commands registered and one empty drawing
// open; ending it unloads every module and closes every drawing.
namespace cadhost {
void startSession();
void endSession();
}  // namespace cadhost
