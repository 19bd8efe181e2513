// The parser's terrain layers.
#include "demparser.h"

#include "base/cstringarray.h"
#include "db/symboltables.h"
#include "dbroutines.h"
#include "guarded.h"
#include "textroutines.h"

namespace {

const ACHAR kEveryLayer[] = L"*";

// True when every name of the comma list is a layer of the working database.
bool AllLayersExist(const CString& layers) {
    return Guarded(false, [&] {
        CStringArray pieces;
        SplitByComma(layers, pieces);
        AcArray<CString> names;
        for (int i = 0; i < pieces.GetSize(); ++i) names.append(pieces[i]);
        AcDbObjectIdArray ids;
        return GetSymbolIds(AcDbLayerTableRecord::desc(), names, ids) == Acad::eOk;
    });
}

}  // namespace

void GxDemParser_KVT::SetLayers(const CString& layers) {
    m_layers = !layers.IsEmpty() && AllLayersExist(layers) ? layers : CString(kEveryLayer);
}

CString GxDemParser_KVT::GetLayers() const { return m_layers; }

CString GxDemParser_KVT::GetPointLayers() const { return m_layers; }
CString GxDemParser_KVT::GetContourLayers() const { return m_layers; }
CString GxDemParser_KVT::GetPolyline3dLayers() const { return m_layers; }
