#pragma once
// The side menu's command tree file "Command.xml": read into a tree of items.
#include <string>
#include <vector>

#include "base/cstring.h"

// The data of one tree item: the element name, its "Cmd" and "Description".
struct PaletteCommandItem {
    CString name;
    CString command;
    CString description;
};

struct CommandTreeNode {
    PaletteCommandItem item;
    std::vector<CommandTreeNode> children;
};

struct CommandTreeFile {
    bool loaded = false;       // the file was read and is well-formed XML
    bool hasCommands = false;  // its document element has a "Commands" child
    std::vector<CommandTreeNode> items;
    std::wstring error;        // why the file gives no tree (empty when it does)
};

// Files larger than this are refused; so are menus nested deeper.
constexpr std::size_t kCommandFileMaxBytes = 4u << 20;
constexpr int kCommandTreeMaxDepth = 64;

// Reads the file at PATH (UTF-8 when no encoding is declared; GBK, GB2312,
// GB18030 and the other encodings iconv knows when declared). A file that
// cannot be used gives no items and a reason in `error`. No DTD or external
// entity is ever read.
CommandTreeFile ReadCommandTreeFile(const std::string& path);
// The same for the file's bytes.
CommandTreeFile ReadCommandTreeText(std::string bytes);
