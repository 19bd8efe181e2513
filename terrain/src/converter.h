#pragma once
// TerravaleConverter: brings selected elevation points, contours and
// elevation labels to the plug-in's convention (elevation points as circles
// of one radius at their drawing elevation, one terrain layer).
#include <memory>
#include <optional>
#include <vector>

#include "db/blockreference.h"
#include "db/entity.h"
#include "db/objectid.h"
#include "db/text.h"
#include "ge/point3d.h"

class TerravaleConverter {
public:
    struct EntityPoint {
        double x, y, z;
        AcDbObjectId id;
    };

    // One label in the matching: its record position, its text and the
    // elevation circle it was given (null while unmatched).
    class MatchLabelData {
    public:
        explicit MatchLabelData(const EntityPoint& label) : x(label.x), y(label.y), z(label.z), m_text(label.id) {}
        virtual ~MatchLabelData() = default;

        double x, y, z;
        AcDbObjectId m_text;
        AcDbObjectId m_point;
        double m_height = 0.0;  // the text's height, read once when the matching starts
        double m_elevation = 0.0;  // the drawing elevation its text gives
        bool m_usable = false;     // the text was read and gives a finite elevation
    };
    using MatchLabelList = std::vector<std::unique_ptr<MatchLabelData>>;

    // What the user chose for two plan-coincident entities.
    enum DuplicateChoice { DuplicateCancelled = 0, EraseFirst = 1, EraseSecond = 2, EraseBoth = 3 };

    // Empties the lists and fills them from the entities of IDS.
    void Collect(const AcDbObjectIdArray& ids);
    // Settles plan-coincident elevation points and contours with the user and
    // erases the entities chosen: 0, kCancelled (nothing erased) or the
    // first erase error.
    int ResolveDuplicates();
    // Every elevation point becomes a circle of RADIUS at its elevation;
    // elevation blocks add the labels of their attributes. 0 or an error status.
    int NormalizeElevationPoints(double radius);
    // Every listed entity onto LAYERID, its former layer kept in the extended
    // data "原图层". Always 0.
    int MoveToLayer(AcDbObjectId layerId);
    // Pairs each label with at most one elevation circle (points earlier in
    // the list choose first); a label whose elevation is not finite takes
    // part in no match. Always 0.
    int MatchLabels(int searchFactor, MatchLabelList& out);
    // Matched circles take their label's elevation; unmatched labels become
    // new circles of RADIUS. Labels whose elevation is not finite are not
    // used, and the command line says how many. Always 0.
    int ApplyLabelElevations(double radius, int searchFactor);

    // The point an entity stands for; nothing for other kinds or a curve
    // without a start point.
    static std::optional<AcGePoint3d> GetEntityBasePoint(const AcDbEntity* entity);
    // The strict order by x, then y.
    static bool CompareEntityPointsByXY(const EntityPoint& a, const EntityPoint& b);
    // Whether two contours coincide in plan, sampled at 99 points.
    static bool IsSameCurve(const AcDbCurve* a, const AcDbCurve* b);
    // Asks which of two coincident entities to erase (none asked when their
    // elevations differ by less than 0.001).
    DuplicateChoice AskDuplicateChoice(const EntityPoint& a, const EntityPoint& b) const;
    // The base point of an elevation block and the label its attributes
    // give, if any: a new text in no database, owned by the caller.
    struct BlockElevation {
        AcGePoint3d base;
        std::unique_ptr<AcDbText> label;
        AcGePoint3d labelPoint;
    };
    static BlockElevation ReadBlockElevation(const AcDbBlockReference* reference);

    std::vector<EntityPoint> m_points;
    std::vector<EntityPoint> m_contours;
    std::vector<EntityPoint> m_labels;
    int m_scale = 1000;

private:
    // The factor from drawing elevations to real ones.
    double ScaleFactor() const { return m_scale / 1000.0; }
    // Settles the coincident pairs of LIST; SAME tells whether two records
    // with equal plan positions are duplicates. Erasures are queued.
    template <class Same>
    int SettlePairs(std::vector<EntityPoint>& list, Same same, std::vector<AcDbObjectId>& erase) const;
    int ReplaceWithCircle(EntityPoint& record, const AcGePoint3d& centre, double radius);
};
