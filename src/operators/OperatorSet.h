#pragma once
#include "data/RecordSet.h"
#include <QVariantList>
#include <optional>

// The operators an administrator manages: every one but the built-in "sa", which no list shows
// and no one may change or delete here. The password column is loaded but never shown.
class TOperatorSet : public TRecordSet {
    Q_OBJECT
public:
    explicit TOperatorSet(QObject* parent = nullptr);

    // Adds the operator, then shows it in the list; a taken name is refused with EAppError, also
    // when another workstation takes it between the check and the insert.
    void AddOperator(const QString& loginId, const QString& password, const QString& rights,
                     const QString& note, const QString& contact, const QString& name);
    // Writes what changed against the operator's row in this list (every value when the list does
    // not hold it): a text column only when its value changed, the rights as granted or taken away
    // here applied to the rights stored now, so another administrator's change to anything else
    // stays. With keepPassword an empty password leaves the stored one as it is. When the operator
    // is gone, EAppError says so and the list keeps its values; otherwise the list row shows what
    // is stored.
    void UpdateOperator(const QString& loginId, const QString& password, const QString& rights,
                        const QString& note, const QString& contact, const QString& name, bool keepPassword);
    // Deletes the operator and its list row; false when the row was already gone.
    bool DeleteOperator(const QString& loginId);

    TField* UserIdField;
    TField* PasswdField;
    TField* NameField;
    TField* ContactField;
    TField* NoteField;
    TField* RightsField;

private:
    static void RefuseSa(const QString& loginId);
    void AddChangedTexts(bool listed, const QList<QPair<TField*, QString>>& texts, QStringList& sets,
                         TDBParameters& params) const;
    // The rights text to write: none when the window left the rights as it read them (loaded), the
    // edited text when it did not read them, else the stored rights with the window's changes.
    static std::optional<QString> RightsToWrite(const std::optional<QString>& loaded, const QString& stored,
                                                const QString& edited);
    // Puts the stored values (Name, Contact, Note, Rights, Password) into the operator's list row.
    void ShowStored(const QString& loginId, const QVariantList& row);
    void CheckLengths(const QString& loginId, const QString& note, const QString& contact,
                      const QString& name) const;
};
