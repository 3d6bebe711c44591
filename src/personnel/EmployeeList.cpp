/*
 * Keeps a profile window's employee list in step with the stored data. Each Store or Cancel method
 * first calls the matching TEmployeeStore or TDepartureStore operation. Only when that answers
 * true does UpdateRow edit the list's row of that employee, and it sets just the columns that
 * operation wrote. Save edits or appends the whole row through SetAsEmployee, and Delete removes
 * the row after the erase. Prior and Next move the data set's cursor and read the record bundle at
 * the new row.
 */
#include "personnel/EmployeeList.h"
#include "data/DataSet.h"
#include "personnel/DepartureStore.h"
#include "personnel/EmployeeEraser.h"
#include "personnel/EmployeeStore.h"

namespace {

// An invalid date, meaning no value, becomes NULL so the field is emptied instead of holding an
// invalid date.
QVariant DateValue(const QDate& date) { return date.isValid() ? QVariant(date) : QVariant(); }

// An empty optional becomes NULL, so a missing number is not shown as 0.
QVariant NumberValue(const std::optional<double>& number) { return number ? QVariant(*number) : QVariant(); }

} // namespace

// Silently does nothing when the list is closed or does not show him. On any exception the edit is
// cancelled, so the row is not left in edit state, and the exception is rethrown. The store has
// already committed by then, so only the list can lag behind.
void TEmployeeList::UpdateRow(int id, const std::function<void()>& change) {
    TDataSet& ds = DataSet();
    if (!ds.Active() || !ds.Locate(IdFld->FieldName(), id))
        return;
    ds.Edit();
    try {
        change();
        ds.Post();
    } catch (...) {
        ds.Cancel();
        throw;
    }
}

// The store comes first, and the row is located by record.Id after it.
bool TEmployeeList::Save(REmployee& record) {
    if (!TEmployeeStore::StoreEmployee(record))
        return false;
    TDataSet& ds = DataSet();
    // A list that is not open yet is created, so the row can still be appended.
    if (!ds.Active())
        ds.CreateDataSet();
    // An existing row is edited, so the list never holds two rows for one Id.
    if (ds.Locate(IdFld->FieldName(), record.Id))
        ds.Edit();
    else
        ds.Append();
    // Only the fields bound in FWrite are set. A failure cancels the edit or append and rethrows.
    try {
        SetAsEmployee(record);
        ds.Post();
    } catch (...) {
        ds.Cancel();
        throw;
    }
    return true;
}

// Works on the list's own order. With rows 3, 7 and 9, Prior(7) lands on 3 and Next(7) on 9, while
// an id no longer shown, such as 5, lands on 3.
bool TEmployeeList::Step(int id, int delta, REmployees& records) {
    TDataSet& ds = DataSet();
    if (!ds.Active() || ds.IsEmpty())
        return false;
    if (!ds.Locate(IdFld->FieldName(), id))
        ds.First();
    else if (delta < 0)
        ds.Prior();
    else
        ds.Next();
    // Reads whatever row the cursor now rests on, together with that employee's pictures and
    // photo.
    records = AsEmployees();
    return true;
}

bool TEmployeeList::Prior(int id, REmployees& records) { return Step(id, -1, records); }

bool TEmployeeList::Next(int id, REmployees& records) { return Step(id, 1, records); }

// Refuses an employee the list does not show, before any right check or delete runs.
bool TEmployeeList::Delete(int id) {
    TDataSet& ds = DataSet();
    if (!ds.Active() || !ds.Locate(IdFld->FieldName(), id))
        return false;
    if (!TEmployeeEraser::EraseEmployee(id))
        return false;
    // Locates him again before deleting, because the erase and its message came in between.
    if (ds.Locate(IdFld->FieldName(), id))
        ds.Delete();
    return true;
}

bool TEmployeeList::StoreExtras(const REmployee& record) {
    if (!TEmployeeStore::StoreExtras(record))
        return false;
    // Sets only the columns StoreExtras writes: the other note and the spare S, F and D fields.
    UpdateRow(record.Id, [&] {
        OtherNoteFld->SetValue(record.OtherNote);
        // Index i matches SFld[i]; for example texts[0] is S1, in the order DeclareSpareFields
        // created the fields.
        const QString texts[] = {record.S1, record.S2, record.S3, record.S4,  record.S5,  record.S6,
                                 record.S7, record.S8, record.S9, record.S10, record.S11, record.S12};
        for (int i = 0; i < 12; ++i)
            SFld[i]->SetValue(texts[i]);
        const std::optional<double> numbers[] = {record.F1, record.F2, record.F3};
        const QDate dates[] = {record.D1, record.D2, record.D3};
        for (int i = 0; i < 3; ++i) {
            FFld[i]->SetValue(NumberValue(numbers[i]));
            DFld[i]->SetValue(DateValue(dates[i]));
        }
    });
    return true;
}

bool TEmployeeList::StoreOthers(const REmployee& record) {
    if (!TEmployeeStore::StoreOthers(record))
        return false;
    // The columns the "others" part of the profile writes, including the two insurance account
    // numbers.
    UpdateRow(record.Id, [&] {
        StatureFld->SetValue(record.Stature);
        BloodtypeFld->SetValue(record.Bloodtype);
        ReligionFld->SetValue(record.Religion);
        MiliviceFld->SetValue(record.Milivice);
        SchoolFld->SetValue(record.School);
        GraduateDateFld->SetValue(DateValue(record.GraduateDate));
        DegreeFld->SetValue(record.Degree);
        SpecialtyFld->SetValue(record.Specialty);
        BiographyFld->SetValue(record.Biography);
        SocialRelationFld->SetValue(record.SocialRelation);
        RewardsFld->SetValue(record.Rewards);
        TechtitlesFld->SetValue(record.Techtitles);
        TrainingFld->SetValue(record.Training);
        YangBaoIdFld->SetValue(record.YangBaoId);
        YiBaoIdFld->SetValue(record.YiBaoId);
    });
    return true;
}

bool TEmployeeList::StoreJoining(const REmpjoin& record) {
    if (!TEmployeeStore::StoreJoining(record))
        return false;
    // Keyed by EmpId, since a joining record has no key of its own. Only the joining columns the
    // list shows are set.
    UpdateRow(record.EmpId, [&] {
        CodeFld->SetValue(record.Code);
        JoindateFld->SetValue(DateValue(record.JoinDate));
        EmployTypeFld->SetValue(record.EmployType);
        ComeFromFld->SetValue(record.ComeFrom);
    });
    return true;
}

bool TEmployeeList::StoreSalary(const REmpjoin& record) {
    if (!TEmployeeStore::StoreSalary(record))
        return false;
    // BankId is the only salary-editor value the list shows.
    UpdateRow(record.EmpId, [&] { BankIdFld->SetValue(record.BankId); });
    return true;
}

bool TEmployeeList::StoreDeparture(REmpjout& record) {
    if (!TDepartureStore::StoreDeparture(record))
        return false;
    // record.Id is read after the store, so a new departure's key reaches the row's JoutId.
    UpdateRow(record.EmpId, [&] {
        JoutIdFld->SetValue(record.Id);
        DisDateFld->SetValue(DateValue(record.DisDate));
        DisTypeFld->SetValue(record.DisType);
        DismarksFld->SetValue(record.Dismarks);
        DismanFld->SetValue(record.Disman);
    });
    return true;
}

bool TEmployeeList::CancelDeparture(const REmpjout& record) {
    if (!TDepartureStore::CancelDeparture(record))
        return false;
    UpdateRow(record.EmpId, [&] {
        // Clears the current-departure link together with its shown details.
        for (TField* field : {JoutIdFld, DisDateFld, DisTypeFld, DismarksFld, DismanFld})
            field->Clear();
    });
    return true;
}
