#pragma once
// The input of a host command: first the values a program passed with
// acedCommand, then (after a PAUSE, or when they run out) answers from the
// input queue, each asked with its prompt.
#include <deque>
#include <optional>
#include <string>

#include "ge/point3d.h"
#include "lisp/resbuf.h"

namespace cadhost {

struct CmdToken {
    enum class Kind { Text, Point, Real, Integer, Entity, SelectionSet, Enter, Cancel };
    Kind kind = Kind::Cancel;
    std::wstring text;  // Text; for the others what the command line shows
    AcGePoint3d point;
    double real = 0;
    Adesk::Int32 integer = 0;
    ads_name name = {0, 0};

    bool isKeyword(const wchar_t* word) const;  // Text equal to WORD without regard to case
    // A point given as such or typed as "x,y" or "x,y,z"; finite only.
    std::optional<AcGePoint3d> asPoint() const;
    // A number given as such or typed; finite only.
    std::optional<double> asReal() const;
};

class CommandInput {
public:
    CommandInput() = default;
    explicit CommandInput(std::deque<CmdToken> tokens) : tokens_(std::move(tokens)) {}

    // The next input. A passed value is echoed after the prompt; a PAUSE or
    // the end of the passed values asks the input queue.
    CmdToken next(const std::wstring& prompt);

private:
    std::deque<CmdToken> tokens_;
};

// A number as typed at a prompt: decimal notation, finite. Hexadecimal,
// "inf", "nan" and values beyond the range of a double ("1e999") are no
// numbers.
std::optional<double> parseTypedNumber(const std::wstring& text);

// The tokens of an acedCmd chain; false for a value kind commands cannot take.
bool tokensFromChain(const resbuf* chain, std::deque<CmdToken>& tokens, std::wstring& commandName);

}  // namespace cadhost
