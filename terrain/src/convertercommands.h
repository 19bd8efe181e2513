#pragma once
// What the converter commands CHGC_T2 and CHGCD_T2 share: the selection of
// the entities to convert and the saved layer states.
#include <initializer_list>
#include <vector>

#include "db/objectid.h"

// Prints MESSAGE and lets the user select entities of the DXF TYPES; their
// ids replace IDS. 0, or kCancelled when nothing was selected.
int SelectForConversion(const ACHAR* message, std::initializer_list<const ACHAR*> types, AcDbObjectIdArray& ids);

// The on, frozen and locked states of every layer of the working database,
// to be put back after the command switched layers.
class LayerStates {
public:
    void Save();
    void Restore() const;

private:
    struct State {
        AcDbObjectId id;
        bool off, frozen, locked;
    };
    std::vector<State> m_states;
};
