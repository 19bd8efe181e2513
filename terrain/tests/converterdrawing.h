/*
 * Builds small drawings for the converter's tests in DrawingSession's database db and reads back
 * what the converter left. Each helper creates an entity, sets an optional layer and hands it to
 * add, returning the new id. The block definitions "EL" and "GCD" are made on first use in a
 * database and reused afterwards. circles() walks model space and reports each circle's centre,
 * radius, layer and two xdata strings.
 */
#pragma once
// A drawing session for the converter's tests: elevation points, labels and
// blocks to add, and the circles the converter left to read back.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "db/blockreference.h"
#include "db/circle.h"
#include "db/proxy.h"
#include "db/text.h"
#include "drawingsession.h"
#include "lisp/resbuf.h"
#include "spaceentities.h"

class ConverterDrawing : public DrawingSession {
protected:
    // label and former hold the string xdata under "EP_Label" and "原图层", or are empty when the
    // circle carries none.
    struct Circle {
        AcGePoint3d centre;
        double radius;
        std::wstring layer;
        std::wstring label;   // "EP_Label"
        std::wstring former;  // "原图层"
    };

    // A null layer id leaves the entity on its default layer.
    AcDbObjectId onLayer(AcDbEntity* e, AcDbObjectId layer) {
        if (!layer.isNull()) e->setLayer(layer);
        return add(e);
    }
    // The centre's z is the height the converter reads from a circle.
    AcDbObjectId addCircle(double x, double y, double z, AcDbObjectId layer = {}, double radius = 0.5) {
        return onLayer(new AcDbCircle({x, y, z}, AcGeVector3d::kZAxis, radius), layer);
    }
    // Texts always lie at z 0, so a label's height comes only from its string.
    AcDbObjectId addText(double x, double y, const ACHAR* text, double height = 1.0, AcDbObjectId layer = {}) {
        return onLayer(new AcDbText({x, y, 0}, text, AcDbObjectId::kNull, height), layer);
    }
    // A block "EL" (a small circle) inserted at POSITION with SCALE and the
    // visible attributes TAGS = VALUES, each 1 to the right of the last.
    AcDbObjectId addElevationBlock(const AcGePoint3d& position, double scale,
                                   std::vector<std::pair<const ACHAR*, const ACHAR*>> attributes,
                                   AcDbObjectId layer = {}) {
        AcDbBlockTable* table = nullptr;
        db->getBlockTable(table, AcDb::kForWrite);
        AcDbObjectId block;
        if (table->getAt(L"EL", block) != Acad::eOk) {
            auto* record = new AcDbBlockTableRecord;
            record->setName(L"EL");
            table->add(block, record);
            auto* mark = new AcDbCircle({0, 0, 0}, AcGeVector3d::kZAxis, 1.0);
            record->appendAcDbEntity(mark);
            mark->close();
            record->close();
        }
        table->close();
        auto* ref = new AcDbBlockReference(position, block);
        ref->setScaleFactors(AcGeScale3d(scale));
        // Worked example: a block at (40,0,500) with ZS and XS puts ZS at x 41 and XS at x 42,
        // each of height 1 whatever the block's scale.
        double x = position.x + 1.0;
        for (const auto& [tag, value] : attributes) {
            auto* a = new AcDbAttribute;
            a->setTag(tag);
            a->setTextString(value);
            a->setHeight(1.0);
            a->setPosition({x, position.y, position.z});
            x += 1.0;
            ref->appendAttribute(a);
        }
        return onLayer(ref, layer);
    }

    // Spot heights as such blocks are made (the block "GCD": a circle of
    // radius 0.5 and an ELEV attribute definition, which the host keeps as
    // read), referenced 10 apart east of AT turned, scaled alike and unevenly,
    // mirrored and in another plane, with ELEV attributes 10.5, 11.5 ...;
    // their positions.
    std::vector<AcGePoint3d> addPlacedSpotHeights(const AcGeVector3d& at) {
        // A Placing gives the rotation in degrees, the scale factors and the normal of the
        // reference's plane.
        struct Placing {
            double degrees;
            AcGeScale3d scale;
            AcGeVector3d normal;
        };
        const Placing placings[] = {
            {30, AcGeScale3d(1), AcGeVector3d::kZAxis},
            {110, AcGeScale3d(2), AcGeVector3d::kZAxis},
            {45, AcGeScale3d(2, 1, 1), AcGeVector3d::kZAxis},
            {20, AcGeScale3d(-1, 1, 1), AcGeVector3d::kZAxis},
            {0, AcGeScale3d(1), AcGeVector3d(0.3, 0.4, 0.866).normal()},
        };
        AcDbObjectId block;
        AcDbBlockTable* table = nullptr;
        db->getBlockTable(table, AcDb::kForRead);
        // The table is opened only for reading so the block can be looked up. Calling this for a
        // second group reuses the "GCD" block made by the first call.
        const bool made = table->getAt(L"GCD", block) == Acad::eOk;
        table->close();
        if (!made)
            block = addBlock(L"GCD", {new AcDbCircle(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, 0.5),
                                      new AcDbProxyEntity("ATTDEF", {{100, "AcDbText"}, {10, "0.8"}, {20, "0.2"},
                                                                     {30, "0"}, {40, "1"}, {1, ""},
                                                                     {100, "AcDbAttributeDefinition"},
                                                                     {3, "Elevation"}, {2, "ELEV"}, {70, "0"}})});
        std::vector<AcGePoint3d> places;
        for (size_t k = 0; k < std::size(placings); ++k) {
            const Placing& p = placings[k];
            // Reference k is placed 10k east of AT. Its ELEV text is "10.5" for k 0 up to "14.5"
            // for k 4.
            const AcGePoint3d place = AcGePoint3d::kOrigin + at + AcGeVector3d(10.0 * static_cast<double>(k), 0, 0);
            auto* ref = new AcDbBlockReference(place, block);
            ref->setRotation(p.degrees * std::numbers::pi / 180);
            ref->setScaleFactors(p.scale);
            ref->setNormal(p.normal);
            auto* elevation = new AcDbAttribute;
            elevation->setTag(L"ELEV");
            elevation->setTextString((std::to_wstring(10 + k) + L".5").c_str());
            elevation->setHeight(1.0);
            // The offset (0.8, 0.2) is added in world coordinates, whatever the reference's
            // rotation, scale or normal.
            elevation->setPosition(place + AcGeVector3d(0.8, 0.2, 0));
            ref->appendAttribute(elevation);
            add(ref);
            places.push_back(place);
        }
        return places;
    }

    // Walks the xdata chain under app and keeps the last string item (restype 1000). An object
    // without such xdata gives an empty string, and the chain is released afterwards.
    static std::wstring xdataString(const AcDbObject* o, const ACHAR* app) {
        resbuf* chain = o->xData(app);
        std::wstring out;
        for (resbuf* rb = chain; rb; rb = rb->rbnext)
            if (rb->restype == 1000) out = rb->resval.rstring;
        acutRelRb(chain);
        return out;
    }

    // The circles of model space, in drawing order.
    std::vector<Circle> circles() {
        std::vector<Circle> out;
        ForEachEntity(db, [&](AcDbEntity& e) {
            if (auto* c = AcDbCircle::cast(&e)) {
                // layer() returns an allocated copy, which is freed once it has been copied into
                // the Circle.
                ACHAR* layer = c->layer();
                out.push_back({c->center(), c->radius(), layer, xdataString(c, L"EP_Label"), xdataString(c, L"原图层")});
                acutDelString(layer);
            }
        });
        return out;
    }

    // Returns the id's handle as text, written into a 32-character buffer.
    static std::wstring handleOf(AcDbObjectId id) {
        ACHAR buf[32] = L"";
        id.handle().getIntoAsciiBuffer(buf, 32);
        return buf;
    }
};
