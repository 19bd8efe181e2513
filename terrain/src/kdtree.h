#pragma once
// A two-dimensional k-d tree over items with a plan position (item->x,
// item->y), answering the three items nearest to a query point.
#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <vector>

#include "ge/point3d.h"

template <typename T>
class KDNode {
public:
    explicit KDNode(T item) : m_item(item) {}
    virtual ~KDNode() = default;
    KDNode(const KDNode&) = delete;
    KDNode& operator=(const KDNode&) = delete;

    T m_item;
    KDNode* m_left = nullptr;
    KDNode* m_right = nullptr;
    // The plan box of the subtree's items.
    double m_minX = 0.0, m_minY = 0.0, m_maxX = 0.0, m_maxY = 0.0;
};

// The state of one nearest-items query: the K best items found so far.
template <typename T>
class ClosestSearch {
public:
    static constexpr int k = 3;

    explicit ClosestSearch(const AcGePoint3d& query) : x(query.x), y(query.y), z(query.z) {
        std::fill(distances, distances + k, DBL_MAX);
        std::fill(items, items + k, T{});
    }
    virtual ~ClosestSearch() = default;

    // The squared plan distance from the query to the nearest point of the
    // node's subtree box: no item of the subtree lies nearer.
    double BoxDistance(const KDNode<T>* node) const {
        const double dx = std::max({node->m_minX - x, 0.0, x - node->m_maxX});
        const double dy = std::max({node->m_minY - y, 0.0, y - node->m_maxY});
        return dx * dx + dy * dy;
    }

    // Offers the node's item: it takes the worst slot when it is nearer. An
    // item lying exactly at the query position counts (distance 0).
    void Consider(const KDNode<T>* node) {
        const double dx = node->m_item->x - x, dy = node->m_item->y - y;
        const double d = dx * dx + dy * dy;
        if (!(d < worst)) return;
        distances[worstSlot] = d;
        items[worstSlot] = node->m_item;
        worstSlot = 0;
        for (int i = 1; i < k; ++i)
            if (distances[i] > distances[worstSlot]) worstSlot = i;
        worst = distances[worstSlot];
    }

    // The kept items, nearest first; items at equal distances keep their slot order.
    void GetResults(std::vector<T>& results) {
        for (int pass = 0; pass < k - 1; ++pass)
            for (int i = 0; i + 1 < k - pass; ++i)
                if (distances[i] > distances[i + 1]) {
                    std::swap(distances[i], distances[i + 1]);
                    std::swap(items[i], items[i + 1]);
                }
        results.clear();
        for (int i = 0; i < k; ++i)
            if (distances[i] != DBL_MAX) results.push_back(items[i]);
    }

    double x, y, z;
    double distances[k];
    T items[k];
    double worst = DBL_MAX;
    int worstSlot = 0;
};

template <typename T>
class KDTree {
public:
    KDTree() = default;
    virtual ~KDTree() { DeleteSubtree(m_root); }
    KDTree(const KDTree&) = delete;
    KDTree& operator=(const KDTree&) = delete;

    // Replaces the tree by one built from ITEMS (which the tree does not own).
    void Build(const std::vector<T>& items) {
        DeleteSubtree(m_root);
        m_root = nullptr;
        m_items = &items;
        std::vector<std::size_t> xs(items.size());
        for (std::size_t i = 0; i < xs.size(); ++i) xs[i] = i;
        std::vector<std::size_t> ys = xs;
        std::sort(xs.begin(), xs.end(), [this](std::size_t a, std::size_t b) { return Before(a, b, 0); });
        std::sort(ys.begin(), ys.end(), [this](std::size_t a, std::size_t b) { return Before(a, b, 1); });
        m_root = BuildSubtree(xs, ys, 0);
        m_items = nullptr;
    }

    // False for an empty tree (RESULTS untouched); otherwise RESULTS holds up
    // to three items, nearest first.
    bool FindClosest(const AcGePoint3d& query, std::vector<T>& results) const {
        if (!m_root) return false;
        ClosestSearch<T> search(query);
        SearchSubtree(m_root, search, 0);
        search.GetResults(results);
        return true;
    }

private:
    static double Coordinate(const T& item, int depth) { return depth % 2 == 0 ? item->x : item->y; }

    // The order of the depth's axis: by x then y (even depth) or y then x
    // (odd); items at one position are ordered by their place in the list, so
    // that a run of them splits like any other run and the tree stays
    // balanced.
    bool Before(std::size_t a, std::size_t b, int depth) const {
        const T& p = (*m_items)[a];
        const T& q = (*m_items)[b];
        const double pa = Coordinate(p, depth), qa = Coordinate(q, depth);
        if (pa != qa) return pa < qa;
        const double pb = Coordinate(p, depth + 1), qb = Coordinate(q, depth + 1);
        if (pb != qb) return pb < qb;
        return a < b;
    }

    // PRIMARY is sorted by the depth's order, SECONDARY by the other; both
    // hold the same items.
    KDNode<T>* BuildSubtree(const std::vector<std::size_t>& xs, const std::vector<std::size_t>& ys, int depth) {
        const std::vector<std::size_t>& primary = depth % 2 == 0 ? xs : ys;
        const std::vector<std::size_t>& secondary = depth % 2 == 0 ? ys : xs;
        const std::size_t n = primary.size();
        if (n == 0) return nullptr;
        const std::size_t median = primary[(n - 1) / 2];
        auto* node = NewNode((*m_items)[median]);
        if (n == 1) return node;
        std::vector<std::size_t> primaryLeft(primary.begin(), primary.begin() + static_cast<std::ptrdiff_t>((n - 1) / 2));
        std::vector<std::size_t> primaryRight(primary.begin() + static_cast<std::ptrdiff_t>((n - 1) / 2 + 1),
                                              primary.end());
        std::vector<std::size_t> secondaryLeft, secondaryRight;
        secondaryLeft.reserve(primaryLeft.size());
        secondaryRight.reserve(primaryRight.size());
        for (std::size_t item : secondary) {
            if (item == median) continue;
            (Before(median, item, depth) ? secondaryRight : secondaryLeft).push_back(item);
        }
        if (depth % 2 == 0) {
            node->m_left = BuildSubtree(primaryLeft, secondaryLeft, depth + 1);
            node->m_right = BuildSubtree(primaryRight, secondaryRight, depth + 1);
        } else {
            node->m_left = BuildSubtree(secondaryLeft, primaryLeft, depth + 1);
            node->m_right = BuildSubtree(secondaryRight, primaryRight, depth + 1);
        }
        for (const KDNode<T>* child : {node->m_left, node->m_right}) {
            if (!child) continue;
            node->m_minX = std::min(node->m_minX, child->m_minX);
            node->m_minY = std::min(node->m_minY, child->m_minY);
            node->m_maxX = std::max(node->m_maxX, child->m_maxX);
            node->m_maxY = std::max(node->m_maxY, child->m_maxY);
        }
        return node;
    }

    // A node of ITEM, its box the item's position.
    static KDNode<T>* NewNode(const T& item) {
        auto* node = new KDNode<T>(item);
        node->m_minX = node->m_maxX = item->x;
        node->m_minY = node->m_maxY = item->y;
        return node;
    }

    // A subtree is searched only when its box lies nearer than the worst
    // item kept: items as far as that one never take its place, so many
    // items at one position (or at one distance) cost no more than one.
    static void SearchSubtree(const KDNode<T>* node, ClosestSearch<T>& search, int depth) {
        while (node) {
            search.Consider(node);
            const double s = Coordinate(node->m_item, depth);
            const double q = depth % 2 == 0 ? search.x : search.y;
            const KDNode<T>* near = s >= q ? node->m_left : node->m_right;
            const KDNode<T>* far = s >= q ? node->m_right : node->m_left;
            if (near && search.BoxDistance(near) < search.worst) SearchSubtree(near, search, depth + 1);
            if (!far || !(search.BoxDistance(far) < search.worst)) return;
            node = far;
            ++depth;
        }
    }

    // Deletes a subtree in post-order.
    static void DeleteSubtree(KDNode<T>* node) {
        if (!node) return;
        DeleteSubtree(node->m_left);
        DeleteSubtree(node->m_right);
        delete node;
    }

    KDNode<T>* m_root = nullptr;
    const std::vector<T>* m_items = nullptr;  // the items while Build runs
};
