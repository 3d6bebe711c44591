#pragma once
#include "config/OptionPage.h"
#include <QList>

class TEmployeeLabels;
class TzqEdit;

// The page "标签定义" (职员字段名称自定义): one box per employee field caption a company may set,
// loaded from the current labels.
class TOptionLabelsPage : public TOptionPage {
    Q_OBJECT
public:
    explicit TOptionLabelsPage(QWidget* parent = nullptr);

    // Stores each caption changed here under its option; once committed the process-wide labels
    // take the boxes' texts.
    void Save() override;

    // The box of an option (101 to 118, 125 to 128); null for any other key.
    TzqEdit* Box(int key) const;

private:
    struct TLabelBox {
        int Key;
        QString Loaded;
        TzqEdit* Edit;
    };

    static QString& LabelOf(TEmployeeLabels& labels, int key);

    QList<TLabelBox> FBoxes;
};
