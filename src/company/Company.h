#pragma once
#include <QString>

// The company that uses the program: one row of the Company table, loaded at start-up, printed on
// every report and edited in the company dialog.
class TCompany {
public:
    int Id = 0;
    QString CompanyName;
    QString Manager;
    QString Tel;
    QString Fax;
    QString Address;
    QString Zip;
    QString Profile;
    int UseCount = 0;
    bool Updated = false;

    // Column widths of the texts, for the edit boxes.
    static constexpr int CompanyNameSize = 100;
    static constexpr int ManagerSize = 30;
    static constexpr int TelSize = 30;
    static constexpr int FaxSize = 30;
    static constexpr int AddressSize = 100;
    static constexpr int ZipSize = 10;

    // Reads the first row (by Id); an empty table leaves texts empty and numbers 0.
    void LoadCompany();
    // The name is filled in when its GB18030 form is longer than 7 bytes: four Chinese
    // characters or eight Latin letters.
    bool IsFilled() const;
    static bool IsFilledName(const QString& name);
    // Writes the row with this Id, inserting it when the table does not hold it yet; true when
    // exactly one row was written. Database errors propagate, nothing written.
    bool SaveCompany();
    // Stores the use counter; the object takes the value only when the row was written.
    bool SetUseCount(int count);
    // Adds one to the stored counter in the database itself, so that workstations closing at the
    // same time are all counted, and takes the stored value back.
    bool AddUse();
};

// The program-wide company record.
TCompany& Company();
// Start-up: reads the company record once the database is connected.
void LoadCompany();
// Exit: one more use of the program.
void CountUse();
