#pragma once
// A drawing session for the converter's tests: elevation points, labels and
// blocks to add, and the circles the converter left to read back.
#include <cmath>
#include <string>
#include <vector>

#include "db/blockreference.h"
#include "db/circle.h"
#include "db/text.h"
#include "drawingsession.h"
#include "lisp/resbuf.h"
#include "spaceentities.h"

class ConverterDrawing : public DrawingSession {
protected:
    struct Circle {
        AcGePoint3d centre;
        double radius;
        std::wstring layer;
        std::wstring label;   // "EP_Label"
        std::wstring former;  // "原图层"
    };

    AcDbObjectId onLayer(AcDbEntity* e, AcDbObjectId layer) {
        if (!layer.isNull()) e->setLayer(layer);
        return add(e);
    }
    AcDbObjectId addCircle(double x, double y, double z, AcDbObjectId layer = {}, double radius = 0.5) {
        return onLayer(new AcDbCircle({x, y, z}, AcGeVector3d::kZAxis, radius), layer);
    }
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
                ACHAR* layer = c->layer();
                out.push_back({c->center(), c->radius(), layer, xdataString(c, L"EP_Label"), xdataString(c, L"原图层")});
                acutDelString(layer);
            }
        });
        return out;
    }

    static std::wstring handleOf(AcDbObjectId id) {
        ACHAR buf[32] = L"";
        id.handle().getIntoAsciiBuffer(buf, 32);
        return buf;
    }
};
