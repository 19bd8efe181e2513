/*
 * Decides whether entities pass an ssget-style filter chain. parse turns the chain into a tree of
 * Node. Each -4 group either sets the relation for the next test or opens or closes AND, OR, XOR
 * or NOT. Every other group becomes a Test leaf under the innermost open operator, and the root
 * acts as an AND. matches walks that tree: each Test fetches the entity's value for its group
 * through groupValue and compares text by wildcard and numbers by relation, and tests on group 0
 * or 8 keep their answers in the node, per class or layer, for as long as the filter lives.
 */
#include "ed/entityfilter.h"

#include <cmath>
#include <cwctype>
#include <unordered_map>

#include "cadhost/resbufs.h"
#include "cadhost/wildcard.h"
#include "db/circle.h"
#include "db/polyline.h"
#include "db/polyline2d.h"
#include "db/symboltables.h"
#include "db/text.h"
#include "dxf/entitykinds.h"

namespace cadhost {

std::wstring dxfName(const AcDbEntity* e) {
    const std::optional<dxf::EntityKind> kind = dxf::entityKindOf(e);
    // An entity with no known DXF kind gets an empty name, which groupValue treats as lacking
    // group 0.
    if (!kind) return {};
    const std::string_view name = dxf::nameOf(*kind);
    return std::wstring(name.begin(), name.end());
}

bool groupValue(const AcDbEntity* e, int code, GroupValue& v) {
    // Only groups 0, 1, 8, 38, 40, 62 and 70 are read; false means the entity lacks the group.
    switch (code) {
        case 0:
            v.kind = GroupValue::Kind::Text;
            v.text = dxfName(e);
            return !v.text.empty();
        case 8: {
            const AcDbLayerTableRecord* layer = nullptr;
            // The layer record is opened for read, its name copied, and the record closed again.
            if (acdbOpenObject(layer, e->layerId(), AcDb::kForRead) != Acad::eOk) return false;
            const ACHAR* name = nullptr;
            layer->getName(name);
            v.kind = GroupValue::Kind::Text;
            v.text = name ? name : L"";
            const_cast<AcDbLayerTableRecord*>(layer)->close();
            return true;
        }
        case 1:
            if (auto* t = AcDbText::cast(e)) {
                v.kind = GroupValue::Kind::Text;
                v.text = t->textStringConst();
                return true;
            }
            return false;
        case 38:
            v.kind = GroupValue::Kind::Real;
            // Elevation comes from lightweight or 2D polylines only.
            if (auto* p = AcDbPolyline::cast(e)) v.real = p->elevation();
            else if (auto* q = AcDb2dPolyline::cast(e)) v.real = q->elevation();
            else return false;
            return true;
        case 40:
            v.kind = GroupValue::Kind::Real;
            // Gives the radius for circles and arcs and the height for text.
            if (auto* c = AcDbCircle::cast(e)) v.real = c->radius();
            else if (auto* a = AcDbArc::cast(e)) v.real = a->radius();
            else if (auto* t = AcDbText::cast(e)) v.real = t->height();
            else return false;
            return true;
        case 62:
            v.kind = GroupValue::Kind::Integer;
            v.integer = e->colorIndex();
            return true;
        case 70: {
            const std::optional<int> flags = dxf::seenFlagsOf(e);
            v.kind = GroupValue::Kind::Integer;
            v.integer = flags.value_or(0);
            // Group 70 exists only when seenFlagsOf reports flags for the entity.
            return flags.has_value();
        }
        default: return false;
    }
}

// ---- filter lists ----

struct EntityFilter::Node {
    enum class Op { And, Or, Xor, Not, Test } op = Op::And;
    std::vector<std::shared_ptr<Node>> children;
    int code = 0;
    std::wstring relation = L"=";
    std::wstring text;
    double number = 0;
    // True when the test holds a number; text groups and untestable groups leave it false.
    bool numeric = false;
    // Results of a test on the kind (group 0) or the layer (group 8), which
    // depend on nothing else: by class or by layer record.
    mutable std::unordered_map<const void*, bool> known;
};

namespace {

using Node = EntityFilter::Node;

bool isRelation(const std::wstring& s) {
    for (const wchar_t* r : {L"*", L"=", L"!=", L"/=", L"<>", L"<", L"<=", L">", L">=", L"&", L"&="})
        if (s == r) return true;
    return false;
}

bool compareNumbers(double a, double b, const std::wstring& rel) {
    // "*" matches any number, and a relation not listed here matches nothing.
    if (rel == L"*") return true;
    if (rel == L"=") return a == b;
    if (rel == L"!=" || rel == L"/=" || rel == L"<>") return a != b;
    if (rel == L"<") return a < b;
    if (rel == L"<=") return a <= b;
    if (rel == L">") return a > b;
    if (rel == L">=") return a >= b;
    // Bit tests take whole numbers; one too large to be held exactly matches nothing.
    constexpr double kExact = 9007199254740992.0;  // 2^53
    if (!(std::fabs(a) < kExact && std::fabs(b) < kExact)) return false;
    const Adesk::Int64 ia = std::llround(a), ib = std::llround(b);
    // Both sides are rounded to whole numbers. With a = 13 (1101), "&" against 4 matches. "&="
    // against 5 (0101) matches, and against 6 it fails, since 13 & 6 is 4.
    if (rel == L"&") return (ia & ib) != 0;
    if (rel == L"&=") return (ia & ib) == ib;
    return false;
}

bool testValue(const Node& n, const AcDbEntity* e) {
    GroupValue v;
    if (!groupValue(e, n.code, v)) return false;  // a group the entity lacks fails every test
    // With "*", only the presence of the group is tested.
    if (n.relation == L"*") return true;
    if (v.kind == GroupValue::Kind::Text) {
        // A text value never matches a numeric test, and a numeric value never matches a text
        // test.
        if (n.numeric) return false;
        const bool m = wildcardMatch(v.text.c_str(), n.text.c_str(), true);
        if (n.relation == L"=") return m;
        if (n.relation == L"!=" || n.relation == L"/=" || n.relation == L"<>") return !m;
        // Ordering relations such as "<" never match text.
        return false;
    }
    if (!n.numeric) return false;
    return compareNumbers(v.kind == GroupValue::Kind::Real ? v.real : static_cast<double>(v.integer), n.number,
                          n.relation);
}

bool test(const Node& n, const AcDbEntity* e) {
    // Group 0 keys the cache by the entity's class and group 8 by its layer id. For example, (0 .
    // "CIRCLE") over a thousand circles runs the wildcard once, and later circles read the stored
    // answer. Other groups are tested every time.
    const void* key = n.code == 0 ? static_cast<const void*>(e->isA())
                      : n.code == 8 ? static_cast<const void*>(e->layerId().slot())
                                    : nullptr;
    if (!key) return testValue(n, e);
    auto [it, added] = n.known.try_emplace(key, false);
    // A new key is stored as false and then given the real answer.
    if (added) it->second = testValue(n, e);
    return it->second;
}

bool evaluate(const Node& n, const AcDbEntity* e) {
    switch (n.op) {
        case Node::Op::Test: return test(n, e);
        case Node::Op::Not: return !evaluate(*n.children.front(), e);
        case Node::Op::And:
            for (const auto& c : n.children)
                if (!evaluate(*c, e)) return false;
            // An AND with no children, such as the root of an empty chain, matches.
            return true;
        case Node::Op::Or:
            for (const auto& c : n.children)
                if (evaluate(*c, e)) return true;
            return false;
        case Node::Op::Xor: {
            int count = 0;
            for (const auto& c : n.children) count += evaluate(*c, e);
            // Every child is evaluated, and exactly one must be true; parse lets XOR close only
            // with two.
            return count == 1;
        }
    }
    return false;
}

}  // namespace

bool EntityFilter::parse(const resbuf* rb, std::wstring& error) {
    struct Open {
        std::shared_ptr<Node> node;
        // The word that closes this operator, such as "AND>"; the root has none.
        std::wstring closer;
    };
    auto root = std::make_shared<Node>();
    std::vector<Open> stack{{root, L""}};
    // A relation applies to the next test only and is reset to "=" after it.
    std::wstring relation = L"=";
    bool relationPending = false;
    for (; rb; rb = rb->rbnext) {
        if (rb->restype == -4) {
            const std::wstring op = rb->resval.rstring ? rb->resval.rstring : L"";
            std::wstring upper;
            // Operator words are compared uppercased, so "<and" opens an AND; relations are
            // compared as written.
            for (wchar_t c : op) upper += static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
            if (isRelation(op)) {
                relation = op;
                // A second relation in a row replaces the first.
                relationPending = true;
                continue;
            }
            if (relationPending) {
                error = L"a relation needs a test after it";
                return false;
            }
            static const std::pair<const wchar_t*, Node::Op> openers[] = {
                {L"<AND", Node::Op::And}, {L"<OR", Node::Op::Or}, {L"<XOR", Node::Op::Xor}, {L"<NOT", Node::Op::Not}};
            bool handled = false;
            for (const auto& [name, kind] : openers)
                if (upper == name) {
                    auto n = std::make_shared<Node>();
                    n->op = kind;
                    stack.back().node->children.push_back(n);
                    // name + 1 drops the "<", so "<OR" is closed by "OR>".
                    stack.push_back({n, std::wstring(name + 1) + L">"});
                    handled = true;
                }
            if (handled) continue;
            // Only the innermost operator can close. "OR>" while an AND is open falls through to
            // the error below. The root, having no closer and being excluded by the size check,
            // never closes.
            if (stack.size() > 1 && upper == stack.back().closer) {
                const Node& n = *stack.back().node;
                // NOT needs exactly one test, XOR exactly two, and AND and OR at least one.
                if ((n.op == Node::Op::Not && n.children.size() != 1) || n.children.empty() ||
                    (n.op == Node::Op::Xor && n.children.size() != 2)) {
                    error = L"the operator " + stack.back().closer + L" closes the wrong number of tests";
                    return false;
                }
                stack.pop_back();
                continue;
            }
            error = L"unknown or unbalanced filter operator \"" + op + L"\"";
            return false;
        }
        auto t = std::make_shared<Node>();
        t->op = Node::Op::Test;
        t->code = rb->restype == RTDXF0 ? 0 : rb->restype;
        t->relation = relation;
        switch (valueKind(t->code)) {
            case RbValueKind::String:
            case RbValueKind::Handle:
                t->text = rb->resval.rstring ? rb->resval.rstring : L"";
                break;
            case RbValueKind::Real: t->numeric = true; t->number = rb->resval.rreal; break;
            case RbValueKind::Short: t->numeric = true; t->number = rb->resval.rint; break;
            case RbValueKind::Long: t->numeric = true; t->number = rb->resval.rlong; break;
            default: break;  // groups that cannot be tested match nothing
        }
        relation = L"=";
        relationPending = false;
        stack.back().node->children.push_back(t);
    }
    // An operator left open, or a relation with no test after it, ends the chain in error.
    if (stack.size() != 1 || relationPending) {
        error = L"the filter ends inside an operator";
        return false;
    }
    // root_ is replaced only on success; a failed parse leaves the previous tree in place.
    root_ = root;
    return true;
}

// With no tree yet, every entity matches.
bool EntityFilter::matches(const AcDbEntity* entity) const { return !root_ || evaluate(*root_, entity); }

}  // namespace cadhost
