#include "commands.h"

// DBT does nothing at all.
void Cmd_DBT() {}
