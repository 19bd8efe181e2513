/*
 * Checks ReadCommandTreeFile on XML menu files written to a temporary directory. Each case's bytes
 * go to disk through writeFile, are read back, and are flattened by outline into one line, which
 * is compared with the expected tree and error text. The cases cover declared and undeclared
 * encodings, a BOM, comments, the letter case and position of the Commands element, malformed XML,
 * the depth and size bounds, and the shipped Command.xml.
 */
#include "commandtreefile.h"

#include <gmock/gmock.h>

#include <fstream>
#include <string>

#include "base/wformat.h"

namespace {

// The tree as one line: items in order, children in brackets, "=CMD" and
// ":DESCRIPTION" when present.
std::string outline(const std::vector<CommandTreeNode>& nodes) {
    // Siblings are joined by one space and children are outlined recursively inside brackets, so
    // two levels of a give "a[a]".
    std::string s;
    for (const CommandTreeNode& n : nodes) {
        if (!s.empty()) s += ' ';
        s += cadhost::toUtf8(n.item.name.GetString());
        if (!n.item.command.IsEmpty()) s += "=" + cadhost::toUtf8(n.item.command.GetString());
        if (!n.item.description.IsEmpty()) s += ":" + cadhost::toUtf8(n.item.description.GetString());
        if (!n.children.empty()) s += "[" + outline(n.children) + "]";
    }
    return s;
}

std::string writeFile(const std::string& name, const std::string& bytes) {
    // Each case's name gives it its own file, so cases never overwrite each other, and binary mode
    // writes BOMs and non-UTF-8 bytes exactly as given.
    const std::string path = ::testing::TempDir() + "commandtree_" + name + ".xml";
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// DEPTH opening tags of a, then DEPTH closing tags, under Commands; depth 3 outlines as a[a[a]].
std::string nested(int depth) {
    std::string s = "<Menu><Commands>";
    for (int i = 0; i < depth; ++i) s += "<a>";
    for (int i = 0; i < depth; ++i) s += "</a>";
    return s + "</Commands></Menu>";
}

// The outline of nested(DEPTH).
std::string nestedOutline(int depth) { return depth == 1 ? "a" : "a[" + nestedOutline(depth - 1) + "]"; }

struct FileCase {
    const char* name;
    std::string bytes;
    std::string tree;   // outline of the items
    const char* error;  // part of the message, "" for none
};

class CommandTreeFileCase : public ::testing::TestWithParam<FileCase> {};

TEST_P(CommandTreeFileCase, GivesTheTreeOrAClearReason) {
    const FileCase& c = GetParam();
    const CommandTreeFile f = ReadCommandTreeFile(writeFile(c.name, c.bytes));
    EXPECT_EQ(outline(f.items), c.tree);
    // An empty fragment means the read must report no error at all; otherwise the message need
    // only contain the fragment.
    if (*c.error) EXPECT_THAT(cadhost::toUtf8(f.error), ::testing::HasSubstr(c.error));
    else EXPECT_EQ(f.error, L"");
}

const std::string kGbkDeclared =
    "<?xml version=\"1.0\" encoding=\"GBK\"?><M><Commands><\xB5\xD8\xD0\xCE Cmd=\"GETZ_T2\" "
    "Description=\"\xB8\xDF\xB3\xCC\"/></Commands></M>";  // 地形, 高程

// Test names come from each case's name field, so names must be unique and use only letters,
// digits or underscores. "deepest" sits exactly at kCommandTreeMaxDepth and must still read, while
// "deep" is one level more and is refused. "huge" is kCommandFileMaxBytes of spaces plus its tags,
// so it is just over the size bound. In "entities", the attribute keeps the reference text "&x;"
// as written.
INSTANTIATE_TEST_SUITE_P(
    Files, CommandTreeFileCase,
    ::testing::Values(
        FileCase{"nested",
                 "<Menu>\n  <Commands>\n    <地形 Description=\"地形工具\">\n      <取高程 Cmd=\"GETZ_T2\" "
                 "Description=\"读取高程\"/>\n      <侧栏 Cmd=\"SMenu_T2\"/>\n    </地形>\n    <空/>\n  </Commands>\n</Menu>",
                 "地形:地形工具[取高程=GETZ_T2:读取高程 侧栏=SMenu_T2] 空", ""},
        FileCase{"textinside", "<M><Commands><A Cmd=\"DBT\">text<B/></A></Commands></M>", "A=DBT", ""},
        FileCase{"gbk", kGbkDeclared, "地形=GETZ_T2:高程", ""},
        FileCase{"gb2312", "<?xml version='1.0' encoding='gb2312'?><M><Commands><\xB5\xD8\xD0\xCE/></Commands></M>",
                 "地形", ""},
        FileCase{"utf8undeclared", "<M><Commands><等高线 Cmd=\"CHGC_T2\"/></Commands></M>", "等高线=CHGC_T2", ""},
        FileCase{"utf8bom", "\xEF\xBB\xBF<M><Commands><A/></Commands></M>", "A", ""},
        FileCase{"commentfirst", "<M><Commands><!-- c --><A/><B/></Commands></M>", "", ""},
        FileCase{"commentbetween", "<M><Commands><A/><B/><!-- c --><C/></Commands></M>", "A B", ""},
        FileCase{"twocommands", "<M><Commands><A/></Commands><Commands><B/></Commands></M>", "A", ""},
        FileCase{"lettercase", "<M><commands><A/></commands></M>", "", "没有 Commands 元素"},
        FileCase{"rootcommands", "<Commands><A/></Commands>", "", "没有 Commands 元素"},
        FileCase{"malformed", "<M><Commands><A></Commands></M>", "", "XML 格式错误（第 1 行）"},
        FileCase{"wrongencoding", "<M><Commands><\xB5\xD8/></Commands></M>", "", "内容不是所声明的编码 UTF-8"},
        FileCase{"unknownencoding", "<?xml version='1.0' encoding='x-nothing'?><M/>", "", "编码 x-nothing 不受支持"},
        FileCase{"deepest", nested(kCommandTreeMaxDepth), nestedOutline(kCommandTreeMaxDepth), ""},
        FileCase{"deep", nested(kCommandTreeMaxDepth + 1), "", "菜单嵌套超过 64 层"},
        FileCase{"huge", "<M><Commands>" + std::string(kCommandFileMaxBytes, ' ') + "</Commands></M>", "", "文件大于 4 MB"},
        FileCase{"entities",
                 "<!DOCTYPE M [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><M><Commands><A Cmd=\"&x;\"/></Commands></M>",
                 "A=&x;", ""}),
    [](const ::testing::TestParamInfo<FileCase>& p) { return std::string(p.param.name); });

TEST(CommandTreeFile, AMissingFileGivesNoItems) {
    // The directory does not exist, so nothing is parsed, yet loaded stays false and the error
    // still names the cause.
    const CommandTreeFile f = ReadCommandTreeFile(::testing::TempDir() + "no/such/Command.xml");
    EXPECT_FALSE(f.loaded);
    EXPECT_TRUE(f.items.empty());
    EXPECT_THAT(cadhost::toUtf8(f.error), ::testing::HasSubstr("找不到或无法读取"));
}

TEST(CommandTreeFile, TheShippedFileListsThePluginsCommands) {
    // outline flattens the whole tree, so each command is found by its "=CMD" form at any depth.
    const CommandTreeFile f = ReadCommandTreeFile(std::string(TERRAVALE_DIR) + "/Command.xml");
    ASSERT_EQ(f.error, L"");
    std::string all = outline(f.items);
    for (const char* cmd : {"=DBT", "=CHGCD_T2", "=CHGC_T2", "=GETZ_T2", "=SMenu_T2"})
        EXPECT_THAT(all, ::testing::HasSubstr(cmd));
}

}  // namespace
