#pragma once
#include "data/DBParameter.h"
#include "data/Field.h"
#include <QList>
#include <functional>
#include <optional>
#include <type_traits>

// Which field of a set holds which member of its record: the one place where a set's row and its
// plain record meet, both for copying between them and for the parameters a record is written with.
template <typename R> class TFieldMap {
public:
    template <typename T> void Bind(TField* field, T R::*member) {
        FBindings.append({field, [member](const R& r) { return ToVariant(r.*member); },
                          [member](R& r, const TField& f) { r.*member = FieldAs<T>(f); }});
    }

    // The current row's values into the record.
    void Load(R& record) const {
        for (const TBinding& b : FBindings)
            b.Load(record, *b.Field);
    }
    // The record's values into the current row, which is being edited or inserted.
    void Store(const R& record) const {
        for (const TBinding& b : FBindings)
            b.Field->SetValue(b.Read(record));
    }
    // One parameter per bound field, named after the field; the left-out fields get none.
    TDBParameters Params(const R& record, const QList<const TField*>& leftOut = {}) const {
        TDBParameters params;
        for (const TBinding& b : FBindings)
            if (!leftOut.contains(b.Field))
                params << MakeParam(b.Field->FieldName(), b.Read(record));
        return params;
    }
    QList<const TField*> Fields() const {
        QList<const TField*> fields;
        for (const TBinding& b : FBindings)
            fields << b.Field;
        return fields;
    }

private:
    struct TBinding {
        TField* Field;
        std::function<QVariant(const R&)> Read;
        std::function<void(R&, const TField&)> Load;
    };

    template <typename T> struct IsOptional : std::false_type {};
    template <typename T> struct IsOptional<std::optional<T>> : std::true_type {};

    // An invalid date is no date and an empty optional no value: both are stored as NULL. A
    // QVariant member holds the field's value as it is.
    template <typename T> static QVariant ToVariant(const T& value) {
        if constexpr (std::is_same_v<T, QDate> || std::is_same_v<T, QDateTime>)
            return value.isValid() ? QVariant(value) : QVariant();
        else if constexpr (IsOptional<T>::value)
            return value ? ToVariant(*value) : QVariant();
        else if constexpr (std::is_same_v<T, QVariant>)
            return value;
        else
            return QVariant::fromValue(value);
    }

    template <typename T> static T FieldAs(const TField& field) {
        if constexpr (IsOptional<T>::value)
            return field.IsNull() ? T() : T(FieldAs<typename T::value_type>(field));
        else if constexpr (std::is_same_v<T, QVariant>)
            return field.Value();
        else if constexpr (std::is_same_v<T, int>)
            return field.AsInteger();
        else if constexpr (std::is_same_v<T, double>)
            return field.AsFloat();
        else if constexpr (std::is_same_v<T, bool>)
            return field.AsBoolean();
        else if constexpr (std::is_same_v<T, QString>)
            return field.AsString();
        else if constexpr (std::is_same_v<T, QDate>)
            return field.AsDate();
        else if constexpr (std::is_same_v<T, QDateTime>)
            return field.AsDateTime();
        else
            static_assert(!sizeof(T), "no field conversion for this member type");
    }

    QList<TBinding> FBindings;
};
