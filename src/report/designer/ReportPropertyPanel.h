#pragma once
#include "report/ReportDocument.h"
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// The properties of what is selected in the designer: the items, else the current band, else the
// paper and title of the report. The panel never changes a layout itself; each edit goes out as a
// change to apply, so the designer can record it for undo.
class TReportPropertyPanel : public QWidget {
    Q_OBJECT
public:
    enum class TPage { Document, Band, Item };
    template <typename T> using TChange = std::function<void(T&)>;

    explicit TReportPropertyPanel(QWidget* parent = nullptr);

    void SetDataSetNames(const QStringList& names);
    void ShowDocument(const TReportDocument& document);
    void ShowBand(const TReportBand& band);
    // The first selected item's values; an edit applies to every selected item.
    void ShowItem(const TReportItem& item, int selectedCount);
    TPage CurrentPage() const { return FPage; }
    // Puts the cursor in the text box, for a double-click on a text item.
    void FocusText();

    std::function<void(const QString& description, const TChange<TReportItem>& change)> OnItemChange;
    std::function<void(const QString& description, const TChange<TReportBand>& change)> OnBandChange;
    std::function<void(const QString& description, const TChange<TReportDocument>& change)> OnDocumentChange;
    // "载入图片...": the designer asks for the file.
    std::function<void()> OnLoadPicture;

private:
    QWidget* BuildDocumentPage();
    QWidget* BuildBandPage();
    QWidget* BuildItemPage();
    QDoubleSpinBox* MmBox(const char* name, double minimum = 0, double maximum = 2000);
    QCheckBox* CheckBox(const QString& caption, const char* name);
    QLineEdit* ColorBox(const char* name, QWidget** row);
    void ItemChange(const QString& description, const TChange<TReportItem>& change);
    void BandChange(const QString& description, const TChange<TReportBand>& change);
    void DocumentChange(const QString& description, const TChange<TReportDocument>& change);
    void ShowPage(TPage page);

    TPage FPage = TPage::Document;
    bool FLoading = false;
    QStackedWidget* FStack;
    QLabel* FHeading;

    // Report
    QLineEdit* FTitle;
    QComboBox* FPaper;
    QDoubleSpinBox* FPaperWidth;
    QDoubleSpinBox* FPaperHeight;
    QCheckBox* FLandscape;
    QDoubleSpinBox* FMargins[4];

    // Band
    QLabel* FBandType;
    QLineEdit* FBandName;
    QDoubleSpinBox* FBandHeight;
    QComboBox* FDataSet;
    QLineEdit* FGroupKey;
    QComboBox* FMaster;
    QLineEdit* FMasterKey;
    QLineEdit* FDetailKey;
    QCheckBox* FCanGrow;
    QCheckBox* FKeepTogether;
    QCheckBox* FStartNewPage;
    QCheckBox* FPrintOnEveryPage;
    QCheckBox* FRepeatColumnHeader;
    QCheckBox* FCutLine;
    QDoubleSpinBox* FCutGap;

    // Item
    QFormLayout* FItemForm;
    QLineEdit* FText;
    QDoubleSpinBox* FLeft;
    QDoubleSpinBox* FTop;
    QDoubleSpinBox* FWidth;
    QDoubleSpinBox* FHeight;
    QComboBox* FFontFamily;
    QDoubleSpinBox* FFontSize;
    QCheckBox* FBold;
    QCheckBox* FItalic;
    QCheckBox* FUnderline;
    QComboBox* FHAlign;
    QComboBox* FVAlign;
    QCheckBox* FFrameSides[4];
    QDoubleSpinBox* FFrameWidth;
    QCheckBox* FWordWrap;
    QComboBox* FFormat;
    QLineEdit* FColor;
    QLineEdit* FFill;
    QCheckBox* FKeepRatio;
    QPushButton* FLoadPicture;
    QComboBox* FBarcodeType;
    QCheckBox* FShowText;
    QList<QWidget*> FContentRows; // texts and barcodes
    QList<QWidget*> FTextRows;    // texts only
    QList<QWidget*> FPictureRows;
    QList<QWidget*> FBarcodeRows;
    QWidget* FFillRow = nullptr;
};
