#pragma once
// Selection filters: the DXF groups of an entity and the tests of a filter
// list (nested -4 operators, relations, wildcard patterns).
#include <memory>
#include <string>
#include <vector>

#include "lisp/resbuf.h"

class AcDbEntity;

namespace cadhost {

// LINE, ARC, LWPOLYLINE...; empty for a kind without one.
std::wstring dxfName(const AcDbEntity* entity);

struct GroupValue {
    enum class Kind { Text, Real, Integer } kind = Kind::Integer;
    std::wstring text;
    double real = 0;
    Adesk::Int32 integer = 0;
};
// The value of group CODE of the entity; false when it has no such group.
bool groupValue(const AcDbEntity* entity, int code, GroupValue& value);

// A filter list read once and tested against many entities.
class EntityFilter {
public:
    // False (with a reason) for a malformed list: unbalanced or unknown -4
    // operators, a relation without a test, a NOT with other than one test.
    bool parse(const resbuf* filter, std::wstring& error);
    bool matches(const AcDbEntity* entity) const;

    struct Node;

private:
    std::shared_ptr<Node> root_;
};

}  // namespace cadhost
