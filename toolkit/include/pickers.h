#pragma once
// Pickers: one object per command-line prompt, reading a keyword, an integer,
// a real, a point or an entity.
#include "base/acarray.h"
#include "base/cstring.h"
#include "db/objectid.h"
#include "ge/point3d.h"

enum PickResult { PickCancel = 0, PickNone = 1, PickKeyword = 2, PickValue = 3 };

// 0 none, 1 no negative value, 2 no zero, 3 positive only, 4 a closed range
// [minValue, maxValue]; any other value acts as 0.
// A default of an IntPicker or DoublePicker is offered only when it passes
// the same checks (and is finite): otherwise the prompt asks without one.
enum PickRangeMode { RangeNone = 0, RangeNoNegative = 1, RangeNoZero = 2, RangePositive = 3, RangeMinMax = 4 };

class BasePicker {
public:
    virtual ~BasePicker() = default;
    virtual PickResult Pick() = 0;
    virtual void SetKeywords(const ACHAR* text) { keywords = text ? text : L""; }
    virtual void SetPrompt(const ACHAR* text) { prompt = text ? text : L""; }
    virtual void SetMessage(const ACHAR* text) { message = text ? text : L""; }
    virtual CString GetInputKeyword() const { return inputKeyword; }
    // Exact, case-sensitive comparison with the last typed keyword.
    virtual bool IsInputKeyword(const ACHAR* text) const { return inputKeyword == (text ? text : L""); }

    CString prompt;
    CString message;
    CString keywords;
    CString inputKeyword;

protected:
    // Reads the keyword of an input call that answered RTKWORD.
    PickResult ReadInputKeyword();
};

template <typename T>
class TemplatePicker : public BasePicker {
public:
    struct Validator {
        void* object = nullptr;
        bool (*check)(void* object, T* value) = nullptr;
    };

    TemplatePicker() = default;
    TemplatePicker(const ACHAR* promptText, const ACHAR* keywordList) {
        SetPrompt(promptText);
        SetKeywords(keywordList);
    }

    virtual bool Validate() { return !validator.check || validator.check(validator.object, &value); }
    virtual T GetValue() const { return value; }
    virtual void SetValidator(void* object, bool (*check)(void*, T*)) { validator = {object, check}; }

    T value{};
    Validator validator;
};

class KeywordPicker : public BasePicker {
public:
    KeywordPicker() = default;
    KeywordPicker(const ACHAR* promptText, const ACHAR* keywordList, bool allowEmpty = false) : allowNone(allowEmpty) {
        SetPrompt(promptText);
        SetKeywords(keywordList);
    }
    PickResult Pick() override;

    bool allowNone = false;
};

class IntPicker : public TemplatePicker<int> {
public:
    IntPicker() = default;
    IntPicker(const ACHAR* promptText, int defaultVal, int mode);
    IntPicker(const ACHAR* promptText, int defaultVal, int minimum, int maximum);
    PickResult Pick() override;
    virtual bool CheckRange(const int* v);

    int minValue = 0;
    int maxValue = 0;
    int rangeMode = RangeNone;
    bool hasDefault = false;
    int defaultValue = 0;
};

class DoublePicker : public TemplatePicker<double> {
public:
    DoublePicker() = default;
    DoublePicker(const ACHAR* promptText, double defaultVal, int mode);
    PickResult Pick() override;
    virtual bool CheckRange(const double* v);

    double minValue = 0.0;
    double maxValue = 0.0;
    int rangeMode = RangeNone;
    bool hasDefault = false;
    double defaultValue = 0.0;
};

class PointPicker : public TemplatePicker<AcGePoint3d> {
public:
    using TemplatePicker<AcGePoint3d>::TemplatePicker;
    PickResult Pick() override;

    AcGePoint3d basePoint;
    bool hasBasePoint = false;
    bool dashed = false;
    bool noLimits = false;
    bool allowNone = false;
};

class EntityPicker : public TemplatePicker<AcDbObjectId> {
public:
    using TemplatePicker<AcDbObjectId>::TemplatePicker;
    ~EntityPicker() override = default;
    PickResult Pick() override;

    AcGePoint3d pickPoint;
    bool allowNone = false;
    bool nested = false;
    AcArray<AcRxClass*> classFilter;
};

// Sets "LASTPOINT"; 0, or 3 when the variable could not be set.
int SetLastPoint(const AcGePoint3d& point);
