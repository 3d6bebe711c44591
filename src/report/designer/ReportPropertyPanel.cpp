/*
 * Edits the properties of a report's document, of one band, or of the selected items, in a form
 * panel whose three pages are stacked in TPage order. The Show* methods fill the widgets from a
 * given object while FLoading is set, which stops the widgets' own change signals from turning
 * into edits. Each edit by the user becomes a description plus a lambda that changes one field.
 * That pair is passed through ItemChange, BandChange or DocumentChange to the OnItemChange,
 * OnBandChange or OnDocumentChange callback the owner installed; the panel never changes the
 * objects itself. ShowItem also hides the form rows that do not apply to the item's kind.
 */
#include "report/designer/ReportPropertyPanel.h"
#include "report/designer/ReportBandStrip.h"
#include "report/ReportBarcode.h"
#include "report/ReportFonts.h"
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One paper choice: the caption shown in the combo and the Qt page size it stands for.
struct TPaper {
    QString Caption;
    QPageSize::PageSizeId Id;
};
// These are in combo order, and the custom entry follows at index Papers().size(); both the
// activated handler and ShowDocument rely on that position.
const QList<TPaper>& Papers() {
    static const QList<TPaper> papers{{QStringLiteral("A4"), QPageSize::A4},
                                      {QStringLiteral("A3"), QPageSize::A3},
                                      {QStringLiteral("A5"), QPageSize::A5},
                                      {QStringLiteral("B5"), QPageSize::B5},
                                      {QStringLiteral("Letter"), QPageSize::Letter}};
    return papers;
}
const QString kCustomPaper = QStringLiteral("自定义");

const QList<QPair<QString, int>> kHorizontal{{QStringLiteral("左对齐"), Qt::AlignLeft},
                                             {QStringLiteral("居中"), Qt::AlignHCenter},
                                             {QStringLiteral("右对齐"), Qt::AlignRight}};
const QList<QPair<QString, int>> kVertical{{QStringLiteral("顶端"), Qt::AlignTop},
                                           {QStringLiteral("居中"), Qt::AlignVCenter},
                                           {QStringLiteral("底端"), Qt::AlignBottom}};
// The offered display formats. The empty first entry means no format, and because the combo is
// editable other formats can be typed.
const QStringList kFormats{
    QString(),           QStringLiteral("#,##0.00"),   QStringLiteral("0.00"),
    QStringLiteral("0"), QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy年MM月dd日")};

// Answers the first choice whose flag is set in the alignment, or 0 when none is set. An alignment
// without a horizontal flag therefore shows as left, and one without a vertical flag as top. For
// example, AlignRight | AlignBottom gives index 2 in both lists.
int IndexOfAlignment(const QList<QPair<QString, int>>& choices, int alignment) {
    for (int i = 0; i < choices.size(); ++i)
        if (alignment & choices.at(i).second)
            return i;
    return 0;
}

// setValue clamps to the box's range and emits valueChanged, which is why every caller runs with
// FLoading set.
void SetBox(QDoubleSpinBox* box, double value) {
    box->setValue(value);
}

// An invalid color shows as empty text; in the fill box, empty text falls back to the placeholder
// meaning no fill.
QString ColorText(const QColor& color) {
    return color.isValid() ? color.name() : QString();
}

} // namespace

// The stack pages are added in TPage order because ShowPage uses the enum value as the stack
// index. The stack sits in a resizable scroll area so a long item form can scroll.
TReportPropertyPanel::TReportPropertyPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PropertyPanel"));
    FHeading = new QLabel(this);
    FHeading->setObjectName(QStringLiteral("lblHeading"));
    QFont bold = FHeading->font();
    bold.setBold(true);
    FHeading->setFont(bold);
    FStack = new QStackedWidget(this);
    FStack->addWidget(BuildDocumentPage());
    FStack->addWidget(BuildBandPage());
    FStack->addWidget(BuildItemPage());
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(FStack);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(FHeading);
    layout->addWidget(scroll, 1);
    ShowPage(TPage::Document);
}

// Every millimetre box gets one decimal and a half-millimetre step unless the caller changes them
// afterwards, as the frame width box does.
QDoubleSpinBox* TReportPropertyPanel::MmBox(const char* name, double minimum, double maximum) {
    auto* box = new QDoubleSpinBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(minimum, maximum);
    box->setDecimals(1);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" mm"));
    box->setKeyboardTracking(false); // one change when typing ends, not one per key
    return box;
}

QCheckBox* TReportPropertyPanel::CheckBox(const QString& caption, const char* name) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Returns the text edit and writes into row the widget holding the edit and the pick button; the
// form row has to be built from that container.
QLineEdit* TReportPropertyPanel::ColorBox(const char* name, QWidget** row) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setPlaceholderText(QStringLiteral("#000000"));
    auto* pick = new QToolButton(this);
    pick->setText(QStringLiteral("..."));
    // Raising editingFinished sends a picked color through the same check and change as a typed
    // one. The dialog is seeded with the current text, and a cancelled dialog gives an invalid
    // color, so nothing changes.
    connect(pick, &QToolButton::clicked, this, [this, edit] {
        const QColor chosen = QColorDialog::getColor(QColor(edit->text()), this);
        if (chosen.isValid()) {
            edit->setText(chosen.name());
            emit edit->editingFinished();
        }
    });
    *row = new QWidget(this);
    auto* layout = new QHBoxLayout(*row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit, 1);
    layout->addWidget(pick);
    return edit;
}

// Drops the change while the panel is loading values, or when no owner callback is installed; the
// same holds for the band and document variants below.
void TReportPropertyPanel::ItemChange(const QString& description, const TChange<TReportItem>& change) {
    if (!FLoading && OnItemChange)
        OnItemChange(description, change);
}
void TReportPropertyPanel::BandChange(const QString& description, const TChange<TReportBand>& change) {
    if (!FLoading && OnBandChange)
        OnBandChange(description, change);
}
void TReportPropertyPanel::DocumentChange(const QString& description,
                                          const TChange<TReportDocument>& change) {
    if (!FLoading && OnDocumentChange)
        OnDocumentChange(description, change);
}

// The title, paper width and height, orientation and each margin send separate document changes,
// each with its own description.
QWidget* TReportPropertyPanel::BuildDocumentPage() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    FTitle = new QLineEdit(this);
    FTitle->setObjectName(QStringLiteral("edtTitle"));
    form->addRow(QStringLiteral("报表标题"), FTitle);
    FPaper = new QComboBox(this);
    FPaper->setObjectName(QStringLiteral("cbPaper"));
    for (const TPaper& paper : Papers())
        FPaper->addItem(paper.Caption);
    FPaper->addItem(kCustomPaper);
    form->addRow(QStringLiteral("纸张"), FPaper);
    FPaperWidth = MmBox("edtPaperWidth", 20);
    FPaperHeight = MmBox("edtPaperHeight", 20);
    form->addRow(QStringLiteral("纸宽"), FPaperWidth);
    form->addRow(QStringLiteral("纸高"), FPaperHeight);
    FLandscape = CheckBox(QStringLiteral("横向"), "chkLandscape");
    form->addRow(QString(), FLandscape);
    // names, captions and the member pointers further down all run in left, top, right, bottom
    // order, so index i links one box, one caption and one field.
    const char* names[4] = {"edtMarginLeft", "edtMarginTop", "edtMarginRight", "edtMarginBottom"};
    const QString captions[4] = {QStringLiteral("左边距"), QStringLiteral("上边距"), QStringLiteral("右边距"),
                                 QStringLiteral("下边距")};
    for (int i = 0; i < 4; ++i) {
        FMargins[i] = MmBox(names[i], 0, 200);
        form->addRow(captions[i], FMargins[i]);
    }

    connect(FTitle, &QLineEdit::editingFinished, this, [this] {
        const QString title = FTitle->text();
        DocumentChange(QStringLiteral("报表标题"), [title](TReportDocument& d) { d.Title = title; });
    });
    // The custom entry, or any index past the known papers, makes no change; custom sizes come
    // from the width and height boxes.
    connect(FPaper, &QComboBox::activated, this, [this](int index) {
        if (index >= Papers().size())
            return;
        const QPageSize::PageSizeId id = Papers().at(index).Id;
        DocumentChange(QStringLiteral("纸张"), [id](TReportDocument& d) { d.Page.SetPaper(id); });
    });
    // Width and height change the page directly and leave the paper combo as it is; the combo is
    // only set from the size in ShowDocument.
    connect(FPaperWidth, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        DocumentChange(QStringLiteral("纸宽"), [v](TReportDocument& d) { d.Page.Width = v; });
    });
    connect(FPaperHeight, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        DocumentChange(QStringLiteral("纸高"), [v](TReportDocument& d) { d.Page.Height = v; });
    });
    connect(FLandscape, &QCheckBox::toggled, this, [this](bool on) {
        DocumentChange(QStringLiteral("横向"), [on](TReportDocument& d) { d.Page.Landscape = on; });
    });
    // Member pointers let one loop bind each margin box to its field; the margin's caption is
    // captured as the change's description.
    double TReportPageSetup::*margins[4] = {&TReportPageSetup::LeftMargin, &TReportPageSetup::TopMargin,
                                            &TReportPageSetup::RightMargin, &TReportPageSetup::BottomMargin};
    for (int i = 0; i < 4; ++i) {
        const auto member = margins[i];
        connect(FMargins[i], &QDoubleSpinBox::valueChanged, this,
                [this, member, caption = captions[i]](double v) {
                    DocumentChange(caption, [member, v](TReportDocument& d) { d.Page.*member = v; });
                });
    }
    return page;
}

QWidget* TReportPropertyPanel::BuildBandPage() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    FBandType = new QLabel(this);
    FBandType->setObjectName(QStringLiteral("lblBandType"));
    form->addRow(QStringLiteral("类型"), FBandType);
    FBandName = new QLineEdit(this);
    FBandName->setObjectName(QStringLiteral("edtBandName"));
    form->addRow(QStringLiteral("名称"), FBandName);
    // Band height stays between 1 and 1000 mm, so a band can never reach zero height through this
    // box.
    FBandHeight = MmBox("edtBandHeight", 1, 1000);
    form->addRow(QStringLiteral("高度"), FBandHeight);
    FDataSet = new QComboBox(this);
    FDataSet->setObjectName(QStringLiteral("cbDataSet"));
    // Editable, so a data set name that is not in the list can still be typed.
    FDataSet->setEditable(true);
    form->addRow(QStringLiteral("数据集"), FDataSet);
    FGroupKey = new QLineEdit(this);
    FGroupKey->setObjectName(QStringLiteral("edtGroupKey"));
    FGroupKey->setPlaceholderText(QStringLiteral("[d0.字段]"));
    form->addRow(QStringLiteral("分组条件"), FGroupKey);
    FMaster = new QComboBox(this);
    FMaster->setObjectName(QStringLiteral("cbMaster"));
    FMaster->setEditable(true);
    form->addRow(QStringLiteral("主数据集"), FMaster);
    FMasterKey = new QLineEdit(this);
    FMasterKey->setObjectName(QStringLiteral("edtMasterKey"));
    FMasterKey->setPlaceholderText(QStringLiteral("Id"));
    form->addRow(QStringLiteral("主数据集字段"), FMasterKey);
    FDetailKey = new QLineEdit(this);
    FDetailKey->setObjectName(QStringLiteral("edtDetailKey"));
    form->addRow(QStringLiteral("关联字段"), FDetailKey);
    FCanGrow = CheckBox(QStringLiteral("可伸展"), "chkCanGrow");
    FKeepTogether = CheckBox(QStringLiteral("保持在同一页"), "chkKeepTogether");
    FStartNewPage = CheckBox(QStringLiteral("从新页开始"), "chkStartNewPage");
    FPrintOnEveryPage = CheckBox(QStringLiteral("每页重复打印"), "chkPrintOnEveryPage");
    FRepeatColumnHeader = CheckBox(QStringLiteral("每条记录前打印列头(工资条)"), "chkRepeatColumnHeader");
    FCutLine = CheckBox(QStringLiteral("每条记录下画裁剪线"), "chkCutLine");
    for (QCheckBox* box :
         {FCanGrow, FKeepTogether, FStartNewPage, FPrintOnEveryPage, FRepeatColumnHeader, FCutLine})
        form->addRow(QString(), box);
    FCutGap = MmBox("edtCutGap", 0, 100);
    form->addRow(QStringLiteral("记录间距"), FCutGap);

    connect(FBandName, &QLineEdit::editingFinished, this, [this] {
        const QString name = FBandName->text();
        BandChange(QStringLiteral("栏名称"), [name](TReportBand& b) { b.Name = name; });
    });
    connect(FBandHeight, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        BandChange(QStringLiteral("栏高度"), [v](TReportBand& b) { b.Height = v; });
    });
    // Choosing from the list and finishing typing both apply the trimmed text, so either path sets
    // the band's data set. Empty text sets an empty name.
    const auto applyDataSet = [this] {
        const QString name = FDataSet->currentText().trimmed();
        BandChange(QStringLiteral("数据集"), [name](TReportBand& b) { b.DataSet = name; });
    };
    connect(FDataSet, &QComboBox::activated, this, applyDataSet);
    connect(FDataSet->lineEdit(), &QLineEdit::editingFinished, this, applyDataSet);
    connect(FGroupKey, &QLineEdit::editingFinished, this, [this] {
        const QString key = FGroupKey->text().trimmed();
        BandChange(QStringLiteral("分组条件"), [key](TReportBand& b) { b.GroupKey = key; });
    });
    // The master list starts with an empty entry (see SetDataSetNames), so choosing it clears the
    // band's master.
    const auto applyMaster = [this] {
        const QString name = FMaster->currentText().trimmed();
        BandChange(QStringLiteral("主数据集"), [name](TReportBand& b) { b.Master = name; });
    };
    connect(FMaster, &QComboBox::activated, this, applyMaster);
    connect(FMaster->lineEdit(), &QLineEdit::editingFinished, this, applyMaster);
    connect(FMasterKey, &QLineEdit::editingFinished, this, [this] {
        const QString key = FMasterKey->text().trimmed();
        BandChange(QStringLiteral("主数据集字段"), [key](TReportBand& b) { b.MasterKey = key; });
    });
    connect(FDetailKey, &QLineEdit::editingFinished, this, [this] {
        const QString key = FDetailKey->text().trimmed();
        BandChange(QStringLiteral("关联字段"), [key](TReportBand& b) { b.DetailKey = key; });
    });
    // Each check box is bound to its bool field through a member pointer, and its caption becomes
    // the description of the change.
    const QList<QPair<QCheckBox*, bool TReportBand::*>> flags{
        {FCanGrow, &TReportBand::CanGrow},
        {FKeepTogether, &TReportBand::KeepTogether},
        {FStartNewPage, &TReportBand::StartNewPage},
        {FPrintOnEveryPage, &TReportBand::PrintOnEveryPage},
        {FRepeatColumnHeader, &TReportBand::RepeatColumnHeader},
        {FCutLine, &TReportBand::CutLine}};
    for (const auto& [box, member] : flags)
        connect(box, &QCheckBox::toggled, this, [this, member, caption = box->text()](bool on) {
            BandChange(caption, [member, on](TReportBand& b) { b.*member = on; });
        });
    connect(FCutGap, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        BandChange(QStringLiteral("记录间距"), [v](TReportBand& b) { b.CutGap = v; });
    });
    return page;
}

// One form serves every item kind; its rows are gathered into groups at the end so ShowItem can
// hide what a kind does not use.
QWidget* TReportPropertyPanel::BuildItemPage() {
    auto* page = new QWidget(this);
    FItemForm = new QFormLayout(page);
    FText = new QLineEdit(this);
    FText->setObjectName(QStringLiteral("edtText"));
    FItemForm->addRow(QStringLiteral("内容"), FText);
    // Left and top may go as low as -1000 mm, so an item can sit partly outside its band; width
    // and height use the box's default range.
    FLeft = MmBox("edtLeft", -1000);
    FTop = MmBox("edtTop", -1000);
    FWidth = MmBox("edtWidth");
    FHeight = MmBox("edtHeight");
    FItemForm->addRow(QStringLiteral("左"), FLeft);
    FItemForm->addRow(QStringLiteral("上"), FTop);
    FItemForm->addRow(QStringLiteral("宽"), FWidth);
    FItemForm->addRow(QStringLiteral("高"), FHeight);

    FFontFamily = new QComboBox(this);
    FFontFamily->setObjectName(QStringLiteral("cbFontFamily"));
    FFontFamily->setEditable(true);
    // Only faces whose text reads back from a PDF as printed; a layout's own family still shows as typed.
    FFontFamily->addItems(TReportFonts::Offered());
    FItemForm->addRow(QStringLiteral("字体"), FFontFamily);
    // Font size runs from 4 to 96 with one decimal and, like the millimetre boxes, reports only
    // once typing ends.
    FFontSize = new QDoubleSpinBox(this);
    FFontSize->setObjectName(QStringLiteral("edtFontSize"));
    FFontSize->setRange(4, 96);
    FFontSize->setDecimals(1);
    FFontSize->setKeyboardTracking(false);
    FItemForm->addRow(QStringLiteral("字号"), FFontSize);
    auto* styles = new QWidget(this);
    auto* styleLayout = new QHBoxLayout(styles);
    styleLayout->setContentsMargins(0, 0, 0, 0);
    FBold = CheckBox(QStringLiteral("粗体"), "chkBold");
    FItalic = CheckBox(QStringLiteral("斜体"), "chkItalic");
    FUnderline = CheckBox(QStringLiteral("下划线"), "chkUnderline");
    for (QCheckBox* box : {FBold, FItalic, FUnderline})
        styleLayout->addWidget(box);
    FItemForm->addRow(QString(), styles);
    FHAlign = new QComboBox(this);
    FHAlign->setObjectName(QStringLiteral("cbHAlign"));
    for (const auto& choice : kHorizontal)
        FHAlign->addItem(choice.first, choice.second);
    FVAlign = new QComboBox(this);
    FVAlign->setObjectName(QStringLiteral("cbVAlign"));
    for (const auto& choice : kVertical)
        FVAlign->addItem(choice.first, choice.second);
    FItemForm->addRow(QStringLiteral("水平对齐"), FHAlign);
    FItemForm->addRow(QStringLiteral("垂直对齐"), FVAlign);

    auto* frame = new QWidget(this);
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    const char* sideNames[4] = {"chkFrameLeft", "chkFrameTop", "chkFrameRight", "chkFrameBottom"};
    const QString sideCaptions[4] = {QStringLiteral("左"), QStringLiteral("上"), QStringLiteral("右"),
                                     QStringLiteral("下")};
    for (int i = 0; i < 4; ++i) {
        FFrameSides[i] = CheckBox(sideCaptions[i], sideNames[i]);
        frameLayout->addWidget(FFrameSides[i]);
    }
    FItemForm->addRow(QStringLiteral("边框"), frame);
    // Frame width allows two decimals in steps of 0.1, within 0 to 10 mm.
    FFrameWidth = MmBox("edtFrameWidth", 0, 10);
    FFrameWidth->setDecimals(2);
    FFrameWidth->setSingleStep(0.1);
    FItemForm->addRow(QStringLiteral("线宽"), FFrameWidth);
    FWordWrap = CheckBox(QStringLiteral("自动换行"), "chkWordWrap");
    FItemForm->addRow(QString(), FWordWrap);
    FFormat = new QComboBox(this);
    FFormat->setObjectName(QStringLiteral("cbFormat"));
    FFormat->setEditable(true);
    FFormat->addItems(kFormats);
    FItemForm->addRow(QStringLiteral("显示格式"), FFormat);
    QWidget* colorRow = nullptr;
    FColor = ColorBox("edtColor", &colorRow);
    FItemForm->addRow(QStringLiteral("颜色"), colorRow);
    // The fill row is kept in FFillRow because its visibility follows its own kind rule, apart
    // from the groups.
    FFill = ColorBox("edtFill", &FFillRow);
    FFill->setPlaceholderText(QStringLiteral("无"));
    FItemForm->addRow(QStringLiteral("填充"), FFillRow);
    FKeepRatio = CheckBox(QStringLiteral("保持比例"), "chkKeepRatio");
    FItemForm->addRow(QString(), FKeepRatio);
    FLoadPicture = new QPushButton(QStringLiteral("载入图片..."), this);
    FLoadPicture->setObjectName(QStringLiteral("btnLoadPicture"));
    FItemForm->addRow(QString(), FLoadPicture);
    FBarcodeType = new QComboBox(this);
    FBarcodeType->setObjectName(QStringLiteral("cbBarcodeType"));
    for (const TReportBarcode::TTypeName& type : TReportBarcode::Types())
        FBarcodeType->addItem(type.Caption, int(type.Type));
    FItemForm->addRow(QStringLiteral("条码类型"), FBarcodeType);
    FShowText = CheckBox(QStringLiteral("显示文字"), "chkShowText");
    FItemForm->addRow(QString(), FShowText);
    // Row groups applied in ShowItem: content rows for text and barcode items, text layout rows
    // for text only, and picture and barcode rows for their own kind. The form finds each row
    // through the widget placed in it.
    FContentRows = {FText, FFontFamily, FFontSize, styles, frame, FFormat};
    FTextRows = {FHAlign, FVAlign, FWordWrap};
    FPictureRows = {FKeepRatio, FLoadPicture};
    FBarcodeRows = {FBarcodeType, FShowText};

    connect(FText, &QLineEdit::editingFinished, this, [this] {
        const QString text = FText->text();
        ItemChange(QStringLiteral("内容"), [text](TReportItem& i) { i.Text = text; });
    });
    // Moving left or top keeps the size, while setting width or height keeps the top-left corner
    // where it is.
    connect(FLeft, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        ItemChange(QStringLiteral("位置"), [v](TReportItem& i) { i.Rect.moveLeft(v); });
    });
    connect(FTop, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        ItemChange(QStringLiteral("位置"), [v](TReportItem& i) { i.Rect.moveTop(v); });
    });
    connect(FWidth, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        ItemChange(QStringLiteral("大小"), [v](TReportItem& i) { i.Rect.setWidth(v); });
    });
    connect(FHeight, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        ItemChange(QStringLiteral("大小"), [v](TReportItem& i) { i.Rect.setHeight(v); });
    });
    // An empty family is ignored instead of being sent as a change.
    const auto applyFamily = [this] {
        const QString family = FFontFamily->currentText().trimmed();
        if (!family.isEmpty())
            ItemChange(QStringLiteral("字体"), [family](TReportItem& i) { i.FontFamily = family; });
    };
    connect(FFontFamily, &QComboBox::activated, this, applyFamily);
    connect(FFontFamily->lineEdit(), &QLineEdit::editingFinished, this, applyFamily);
    connect(FFontSize, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        ItemChange(QStringLiteral("字号"), [v](TReportItem& i) { i.FontSize = v; });
    });
    const QList<QPair<QCheckBox*, bool TReportItem::*>> styleFlags{{FBold, &TReportItem::Bold},
                                                                   {FItalic, &TReportItem::Italic},
                                                                   {FUnderline, &TReportItem::Underline},
                                                                   {FWordWrap, &TReportItem::WordWrap},
                                                                   {FKeepRatio, &TReportItem::KeepRatio},
                                                                   {FShowText, &TReportItem::ShowText}};
    for (const auto& [box, member] : styleFlags)
        connect(box, &QCheckBox::toggled, this, [this, member, caption = box->text()](bool on) {
            ItemChange(caption, [member, on](TReportItem& i) { i.*member = on; });
        });
    // Replaces only the horizontal bits and keeps the vertical ones: AlignLeft | AlignVCenter with
    // right chosen becomes AlignRight | AlignVCenter.
    connect(FHAlign, &QComboBox::activated, this, [this](int index) {
        const int chosen = FHAlign->itemData(index).toInt();
        ItemChange(QStringLiteral("对齐"), [chosen](TReportItem& i) {
            i.Alignment = (i.Alignment & ~Qt::AlignHorizontal_Mask) | chosen;
        });
    });
    connect(FVAlign, &QComboBox::activated, this, [this](int index) {
        const int chosen = FVAlign->itemData(index).toInt();
        ItemChange(QStringLiteral("对齐"), [chosen](TReportItem& i) {
            i.Alignment = (i.Alignment & ~Qt::AlignVertical_Mask) | chosen;
        });
    });
    const int sides[4] = {TReportItem::FrameLeft, TReportItem::FrameTop, TReportItem::FrameRight,
                          TReportItem::FrameBottom};
    // Each side sets or clears only its own bit in Frame: with left and top set, unticking top
    // leaves just left.
    for (int s = 0; s < 4; ++s)
        connect(FFrameSides[s], &QCheckBox::toggled, this, [this, side = sides[s]](bool on) {
            ItemChange(QStringLiteral("边框"),
                       [side, on](TReportItem& i) { i.Frame = on ? (i.Frame | side) : (i.Frame & ~side); });
        });
    connect(FFrameWidth, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        ItemChange(QStringLiteral("线宽"), [v](TReportItem& i) { i.FrameWidth = v; });
    });
    const auto applyFormat = [this] {
        const QString format = FFormat->currentText().trimmed();
        ItemChange(QStringLiteral("显示格式"), [format](TReportItem& i) { i.Format = format; });
    };
    connect(FFormat, &QComboBox::activated, this, applyFormat);
    connect(FFormat->lineEdit(), &QLineEdit::editingFinished, this, applyFormat);
    // Text that is not a valid color is ignored, so the item keeps its color while the box still
    // shows the typed text until the item is shown again.
    connect(FColor, &QLineEdit::editingFinished, this, [this] {
        const QColor color(FColor->text().trimmed());
        if (!color.isValid())
            return;
        ItemChange(QStringLiteral("颜色"), [color](TReportItem& i) { i.Color = color; });
    });
    // An empty fill means no fill and stores an invalid QColor; text that is not empty but is not
    // a color is ignored.
    connect(FFill, &QLineEdit::editingFinished, this, [this] {
        const QString text = FFill->text().trimmed();
        const QColor fill = text.isEmpty() ? QColor() : QColor(text);
        if (!text.isEmpty() && !fill.isValid())
            return;
        ItemChange(QStringLiteral("填充"), [fill](TReportItem& i) { i.Fill = fill; });
    });
    // The change applies only to barcode items, so when it reaches an item of another kind, that
    // item is left alone.
    connect(FBarcodeType, &QComboBox::activated, this, [this](int index) {
        const auto type = TReportItem::TBarcodeType(FBarcodeType->itemData(index).toInt());
        ItemChange(QStringLiteral("条码类型"), [type](TReportItem& i) {
            if (i.Kind == TReportItem::TKind::Barcode)
                i.BarcodeType = type;
        });
    });
    // Loading a picture is left to the owner through OnLoadPicture; without that callback the
    // button does nothing.
    connect(FLoadPicture, &QPushButton::clicked, this, [this] {
        if (OnLoadPicture)
            OnLoadPicture();
    });
    return page;
}

void TReportPropertyPanel::ShowPage(TPage page) {
    // FPage remembers which page is shown, for FocusText.
    FPage = page;
    FStack->setCurrentIndex(int(page));
}

// Only the master list gets an empty first entry, so a band can have no master; the data set list
// has no such entry.
void TReportPropertyPanel::SetDataSetNames(const QStringList& names) {
    FLoading = true;
    FDataSet->clear();
    FDataSet->addItems(names);
    FMaster->clear();
    FMaster->addItem(QString());
    FMaster->addItems(names);
    FLoading = false;
}

void TReportPropertyPanel::ShowDocument(const TReportDocument& document) {
    FLoading = true;
    FHeading->setText(QStringLiteral("报表"));
    FTitle->setText(document.Title);
    // The paper index starts at the custom entry. It moves to a paper whose portrait size in mm
    // lies within 0.5 mm on both sides: 210.3 × 296.8 matches A4 at 210 × 297.
    int paper = int(Papers().size());
    for (int i = 0; i < Papers().size(); ++i) {
        const QSizeF size = QPageSize::size(Papers().at(i).Id, QPageSize::Millimeter);
        if (qAbs(size.width() - document.Page.Width) < 0.5 &&
            qAbs(size.height() - document.Page.Height) < 0.5)
            paper = i;
    }
    FPaper->setCurrentIndex(paper);
    SetBox(FPaperWidth, document.Page.Width);
    SetBox(FPaperHeight, document.Page.Height);
    FLandscape->setChecked(document.Page.Landscape);
    SetBox(FMargins[0], document.Page.LeftMargin);
    SetBox(FMargins[1], document.Page.TopMargin);
    SetBox(FMargins[2], document.Page.RightMargin);
    SetBox(FMargins[3], document.Page.BottomMargin);
    // FLoading stays set until the page is switched, so nothing triggered by loading turns into an
    // edit.
    ShowPage(TPage::Document);
    FLoading = false;
}

void TReportPropertyPanel::ShowBand(const TReportBand& band) {
    using TType = TReportBand::TType;
    FLoading = true;
    // Loads every field whatever the band type, then enables only the fields that type uses.
    FHeading->setText(QStringLiteral("栏: %1").arg(TReportBandStrip::TypeCaption(band.Type)));
    FBandType->setText(TReportBandStrip::TypeCaption(band.Type));
    FBandName->setText(band.Name);
    SetBox(FBandHeight, band.Height);
    FDataSet->setCurrentText(band.DataSet);
    FGroupKey->setText(band.GroupKey);
    FMaster->setCurrentText(band.Master);
    FMasterKey->setText(band.MasterKey);
    FDetailKey->setText(band.DetailKey);
    FCanGrow->setChecked(band.CanGrow);
    FKeepTogether->setChecked(band.KeepTogether);
    FStartNewPage->setChecked(band.StartNewPage);
    FPrintOnEveryPage->setChecked(band.PrintOnEveryPage);
    FRepeatColumnHeader->setChecked(band.RepeatColumnHeader);
    FCutLine->setChecked(band.CutLine);
    SetBox(FCutGap, band.CutGap);
    // The data set applies to detail, group header, group footer and column header bands. The
    // group key applies only to group bands, and the master link, repeated column header, cut line
    // and cut gap only to detail bands.
    const bool bound = band.Type == TType::Detail || band.Type == TType::GroupHeader ||
                       band.Type == TType::GroupFooter || band.Type == TType::ColumnHeader;
    const bool grouped = band.Type == TType::GroupHeader || band.Type == TType::GroupFooter;
    const bool detail = band.Type == TType::Detail;
    FDataSet->setEnabled(bound);
    FGroupKey->setEnabled(grouped);
    for (QWidget* box : std::initializer_list<QWidget*>{FMaster, FMasterKey, FDetailKey})
        box->setEnabled(detail);
    FKeepTogether->setEnabled(band.Type == TType::GroupHeader);
    FPrintOnEveryPage->setEnabled(band.Type == TType::ColumnHeader || band.Type == TType::GroupHeader);
    FRepeatColumnHeader->setEnabled(detail);
    FCutLine->setEnabled(detail);
    FCutGap->setEnabled(detail);
    ShowPage(TPage::Band);
    FLoading = false;
}

void TReportPropertyPanel::ShowItem(const TReportItem& item, int selectedCount) {
    using TKind = TReportItem::TKind;
    FLoading = true;
    // Indexed by int(item.Kind), so this list follows the order of TKind.
    const QString kinds[5] = {QStringLiteral("文本"), QStringLiteral("线条"), QStringLiteral("矩形"),
                              QStringLiteral("图片"), QStringLiteral("条码")};
    // When several items are selected the heading shows the count, but the fields show the one
    // item passed in.
    FHeading->setText(selectedCount > 1 ? QStringLiteral("%1 个项目").arg(selectedCount)
                                        : kinds[int(item.Kind)]);
    FText->setText(item.Text);
    SetBox(FLeft, item.Rect.left());
    SetBox(FTop, item.Rect.top());
    SetBox(FWidth, item.Rect.width());
    SetBox(FHeight, item.Rect.height());
    // The face the text prints in: a family the machine lacks (SimSun of older layouts) shows as the
    // Chinese face that stands in for it.
    FFontFamily->setCurrentText(TReportFonts::Families(item.FontFamily).first());
    FFontSize->setValue(item.FontSize);
    FBold->setChecked(item.Bold);
    FItalic->setChecked(item.Italic);
    FUnderline->setChecked(item.Underline);
    FHAlign->setCurrentIndex(IndexOfAlignment(kHorizontal, item.Alignment));
    FVAlign->setCurrentIndex(IndexOfAlignment(kVertical, item.Alignment));
    const int sides[4] = {TReportItem::FrameLeft, TReportItem::FrameTop, TReportItem::FrameRight,
                          TReportItem::FrameBottom};
    for (int s = 0; s < 4; ++s)
        FFrameSides[s]->setChecked(item.Frame & sides[s]);
    SetBox(FFrameWidth, item.FrameWidth);
    FWordWrap->setChecked(item.WordWrap);
    FFormat->setCurrentText(item.Format);
    FColor->setText(ColorText(item.Color));
    FFill->setText(ColorText(item.Fill));
    FKeepRatio->setChecked(item.KeepRatio);
    // When the item's barcode type is not among those offered, findData gives -1 and the combo
    // shows no choice.
    FBarcodeType->setCurrentIndex(FBarcodeType->findData(int(item.BarcodeType)));
    FShowText->setChecked(item.ShowText);
    const bool text = item.Kind == TKind::Text;
    const bool picture = item.Kind == TKind::Picture;
    const bool barcode = item.Kind == TKind::Barcode;
    // Lines and rectangles belong to no group, so they keep only position, size, colour and line
    // width, plus fill for rectangles.
    for (QWidget* row : FContentRows)
        FItemForm->setRowVisible(row, text || barcode);
    for (QWidget* row : FTextRows)
        FItemForm->setRowVisible(row, text);
    for (QWidget* row : FPictureRows)
        FItemForm->setRowVisible(row, picture);
    for (QWidget* row : FBarcodeRows)
        FItemForm->setRowVisible(row, barcode);
    FItemForm->setRowVisible(FFillRow, item.Kind == TKind::Text || item.Kind == TKind::Rectangle);
    ShowPage(TPage::Item);
    FLoading = false;
}

// Does nothing unless the item page is shown; selecting all the text lets the next keystrokes
// replace the content.
void TReportPropertyPanel::FocusText() {
    if (FPage != TPage::Item)
        return;
    FText->setFocus();
    FText->selectAll();
}
