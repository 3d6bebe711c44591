/*
 * Builds the label page's grid of caption boxes from a fixed table of option keys. Each box is
 * preloaded with the current process-wide caption for its key and shows the standard caption as
 * its placeholder. LabelOf maps an option key to the matching string inside TEmployeeLabels, so
 * loading and the update after commit share one mapping. Save writes only the boxes whose text
 * differs from what was loaded. After the commit it copies every box's text into the shared labels
 * and makes it the new loaded value, so a second save writes nothing that is unchanged.
 */
#include "config/OptionLabelsPage.h"
#include "config/EmployeeLabels.h"
#include "config/KeyValue2.h"
#include "config/Options.h"
#include "data/Errors.h"
#include "data/Transaction.h"
#include "ui/zqEdit.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// One box of the page: the option key it is stored under, the caption shown beside it, and the
// widget's object name.
struct TLabelBoxDef {
    int Key;
    QString Caption;
    QString Name;
};

// The boxes in the page's order: the four renamed standard fields, then the spare texts, numbers
// and dates.
QList<TLabelBoxDef> LabelBoxDefs() {
    // The four standard-field keys come first, so they fill the top of the first column.
    QList<TLabelBoxDef> defs{{125, QStringLiteral("工号"), QStringLiteral("edtCodeLabel")},
                            {126, QStringLiteral("职务"), QStringLiteral("edtDutyLabel")},
                            {127, QStringLiteral("政貌"), QStringLiteral("edtPartyLabel")},
                            {128, QStringLiteral("用工形式"), QStringLiteral("edtEmployTypeLabel")}};
    // Spare fields use consecutive keys from a base per kind: text i (counted from 0) is key
    // 101+i, number i is 113+i and date i is 116+i, so the second number field is key 114.
    for (int i = 0; i < TEmployeeLabels::TextFields; ++i)
        defs.append({101 + i, QStringLiteral("字符%1").arg(i + 1), QStringLiteral("edtStr%1").arg(i + 1)});
    for (int i = 0; i < TEmployeeLabels::NumberFields; ++i)
        defs.append({113 + i, QStringLiteral("数字%1").arg(i + 1), QStringLiteral("edtFloat%1").arg(i + 1)});
    for (int i = 0; i < TEmployeeLabels::DateFields; ++i)
        defs.append({116 + i, QStringLiteral("日期%1").arg(i + 1), QStringLiteral("edtDate%1").arg(i + 1)});
    return defs;
}

// What a form shows while a standard field has no caption of its own.
QString DefaultCaption(int key) {
    // A fresh TEmployeeLabels, with no label set, supplies the caption a form falls back to.
    const TEmployeeLabels none;
    switch (key) {
    case 125: return none.CodeCaption();
    case 126: return none.PostCaption();
    case 127: return none.PoliticalCaption();
    case 128: return none.EmploymentCaption();
    // Spare fields have no standard caption, so their boxes show no placeholder.
    default: return QString();
    }
}

} // namespace

TOptionLabelsPage::TOptionLabelsPage(QWidget* parent) : TOptionPage(parent) {
    setObjectName(QStringLiteral("tsLabels"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("职员字段名称自定义"), this);
    group->setObjectName(QStringLiteral("grpLabels"));
    layout->addWidget(group, 1);
    auto* grid = new QGridLayout(group);
    // Boxes fill columns of eight rows: box i goes to row i % 8 and to the column pair starting at
    // 2*(i/8), so box 9 lands in row 1 with its label in column 2 and its edit in column 3.
    constexpr int Rows = 8;
    TEmployeeLabels& labels = EmployeeLabels();
    const QList<TLabelBoxDef> defs = LabelBoxDefs();
    for (int i = 0; i < defs.size(); ++i) {
        auto* caption = new QLabel(defs[i].Caption, group);
        auto* edit = new TzqEdit(group);
        edit->setObjectName(defs[i].Name);
        edit->setPlaceholderText(DefaultCaption(defs[i].Key));
        caption->setBuddy(edit);
        // The loaded text is kept with the box so Save can tell an edited caption from an
        // untouched one.
        const QString loaded = LabelOf(labels, defs[i].Key);
        edit->setText(loaded);
        grid->addWidget(caption, i % Rows, 2 * (i / Rows));
        grid->addWidget(edit, i % Rows, 2 * (i / Rows) + 1);
        FBoxes.append({defs[i].Key, loaded, edit});
    }
}

// Returns a reference, so callers can both read a caption and assign it in place; a key outside
// the known ranges is an EAppError.
QString& TOptionLabelsPage::LabelOf(TEmployeeLabels& labels, int key) {
    switch (key) {
    case 125: return labels.CodeLabel;
    case 126: return labels.PostLabel;
    case 127: return labels.PoliticalLabel;
    case 128: return labels.EmploymentLabel;
    default: break;
    }
    if (key >= 101 && key < 101 + TEmployeeLabels::TextFields)
        return labels.S[key - 101];
    if (key >= 113 && key < 113 + TEmployeeLabels::NumberFields)
        return labels.F[key - 113];
    if (key >= 116 && key < 116 + TEmployeeLabels::DateFields)
        return labels.D[key - 116];
    throw EAppError(QStringLiteral("选项 %1 不是职员字段名称").arg(key));
}

// Linear search over the boxes in page order.
TzqEdit* TOptionLabelsPage::Box(int key) const {
    for (const TLabelBox& box : FBoxes)
        if (box.Key == key)
            return box.Edit;
    return nullptr;
}

// A caption left as it was read is not written, so another workstation's change to it survives.
void TOptionLabelsPage::Save() {
    // A caption whose SetStr call answers false throws before Commit is reached.
    TTransaction transaction;
    // Every box's key and text is captured now, changed or not, so the commit handler updates the
    // shared labels without reading the widgets again.
    QList<QPair<int, QString>> texts;
    for (const TLabelBox& box : FBoxes) {
        const QString text = box.Edit->text();
        texts.append({box.Key, text});
        if (text != box.Loaded && !Options().SetStr(box.Key, text))
            throw EAppError(QStringLiteral("职员字段名称\"%1\"没有保存").arg(text));
    }
    // The shared labels and Loaded change only once committed, so a failed save leaves memory
    // matching what was read.
    transaction.AfterCommit(this, [this, texts] {
        for (int i = 0; i < FBoxes.size(); ++i) {
            // texts[i] belongs to FBoxes[i] because texts was appended in FBoxes order.
            LabelOf(EmployeeLabels(), texts[i].first) = texts[i].second;
            FBoxes[i].Loaded = texts[i].second;
        }
    });
    transaction.Commit();
}
