#pragma once
#include <QString>

class TKeyValue2;

// The captions a company gives the employee file's own fields (texts S1–S12, numbers F1–F3,
// dates D1–D3) and the renamed standard ones, read once at start-up and used by every form.
class TEmployeeLabels {
public:
    static constexpr int TextFields = 12;
    static constexpr int NumberFields = 3;
    static constexpr int DateFields = 3;

    QString S[TextFields];   // options 101–112
    QString F[NumberFields]; // 113–115
    QString D[DateFields];   // 116–118
    QString CodeLabel;       // 125
    QString PostLabel;       // 126
    QString PoliticalLabel;  // 127
    QString EmploymentLabel; // 128
    // Options 119 and 120 are kept for the session and written back when the program ends.
    QString Option119;
    int Option120 = 0;

    // The captions the forms show for the renamed standard fields: the label, or while none is
    // set its default ("档案号", "岗位", "政貌", "用工形式").
    QString CodeCaption() const;
    QString PostCaption() const;
    QString PoliticalCaption() const;
    QString EmploymentCaption() const;

    void Load(TKeyValue2& options);
    void SaveExit(TKeyValue2& options) const;
};
