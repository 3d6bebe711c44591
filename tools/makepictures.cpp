// Draws the pictures of the main window and the splash picture, and writes them as JPEG files into the
// folder named on the command line. The main window reads them from the program's folder: for a button
// code C the file "Z" + C + "A" is the normal picture and "Z" + C + "B" the highlighted one (no extension).
//
//   makepictures OUTDIR [--preview PREVIEWDIR]
//
// With --preview every written picture is read back and saved again as PNG into PREVIEWDIR, together
// with "mock.png", a rough main window put together from the pictures, to look at them in place, and
// "sheet.png", every button picture at twice its size.
#include <QDir>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QTextStream>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

// One colour scheme: deep teal for the banner, light grey-blue backgrounds, warm amber as the accent.
const QColor kBanner(0x0d, 0x4f, 0x63);
const QColor kTeal(0x0f, 0x6e, 0x80);
const QColor kTealDark(0x0b, 0x4a, 0x5a);
const QColor kTealLight(0x5f, 0xb8, 0xc6);
const QColor kTealPale(0xdc, 0xef, 0xf2);
const QColor kAmber(0xf2, 0xa9, 0x3b);
const QColor kAmberDark(0xd9, 0x8a, 0x1c);
const QColor kPanel(0xea, 0xf0, 0xf3);
const QColor kStrip(0xdf, 0xe9, 0xed);
const QColor kStripLine(0xc3, 0xd3, 0xd9);
const QColor kText(0x26, 0x37, 0x3e);
const QColor kTextMuted(0x6b, 0x7f, 0x87);
const QColor kWhite(0xff, 0xff, 0xff);

const QString kFontFamily = QStringLiteral("Noto Sans CJK SC");
const QString kTitle = QStringLiteral("瑞禾工资管理系统");

// Sets the size in pixels rather than points, so a caption takes the same pixels whatever the
// screen resolution. Hinting is turned off and antialiasing preferred, so glyph edges come out as
// smooth grey ramps instead of being snapped to the pixel grid.
QFont Font(int pixelSize, QFont::Weight weight = QFont::Normal) {
    QFont font(kFontFamily);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QImage NewImage(int width, int height, const QColor& fill) {
    // The constructor leaves the pixel data uninitialised, so the fill is what gives every picture
    // a defined background. RGB32 has no alpha, which matches JPEG, where everything ends up
    // opaque anyway.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

void Smooth(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// Round caps and joins make the short strokes in the icons end in rounded tips instead of square
// ones.
QPen Stroke(const QColor& colour, qreal width) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// A soft shadow under a rounded rectangle: a few widening layers of low opacity.
void SoftShadow(QPainter& p, const QRectF& rect, qreal radius, int layers, qreal offsetY, int alpha) {
    p.save();
    p.setPen(Qt::NoPen);
    // Goes from the widest layer down to the narrowest, each with the same low alpha. A point d
    // pixels outside the rectangle is covered by every layer with grow ≥ d, so the shade builds up
    // towards the edge. For example, with 5 layers and alpha 12, the ring 1 px out gets 5 coats
    // and the ring 5 px out gets one. The caller must draw its shape afterwards, over the shadow.
    for (int i = layers; i >= 1; --i) {
        QColor c(0x0b, 0x3a, 0x48, alpha);
        p.setBrush(c);
        const qreal grow = i;
        // The corner radius grows along with the rectangle, so every layer's corners stay
        // concentric with the shape's. offsetY moves all layers down so the shadow falls below.
        p.drawRoundedRect(rect.adjusted(-grow, -grow + offsetY, grow, grow + offsetY), radius + grow,
                          radius + grow);
    }
    p.restore();
}

// ---------------------------------------------------------------------------------------------------
// The logo: an amber disc with a white rice sprout (the 禾 of the name).

void DrawLogo(QPainter& p, const QPointF& centre, qreal radius) {
    p.save();
    p.translate(centre);
    // The logo is drawn in a 60-unit box around the origin (radius 30), so the scale maps it to
    // the requested radius. For example, 29 gives 0.967 and 24 gives 0.8. Pen widths are scaled
    // along with it.
    p.scale(radius / 30.0, radius / 30.0);
    p.setPen(Qt::NoPen);
    p.setBrush(kAmber);
    p.drawEllipse(QPointF(0, 0), 30, 30);

    p.setBrush(Qt::NoBrush);
    // The stem is only stroked (NoBrush), while the leaves and the ear below are only filled
    // (NoPen).
    p.setPen(Stroke(kWhite, 3.6));
    QPainterPath stem;
    stem.moveTo(0, 19);
    stem.cubicTo(0, 8, 0, -6, 4, -14);
    p.drawPath(stem);

    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
    QPainterPath leftLeaf;
    leftLeaf.moveTo(0, 10);
    leftLeaf.cubicTo(-4, 0, -12, -4, -18, -3);
    leftLeaf.cubicTo(-16, 5, -9, 11, 0, 10);
    p.drawPath(leftLeaf);
    QPainterPath rightLeaf;
    rightLeaf.moveTo(1.5, 3);
    rightLeaf.cubicTo(5, -5, 12, -8, 18, -7);
    rightLeaf.cubicTo(16, 1, 9, 5, 1.5, 3);
    p.drawPath(rightLeaf);
    // The ear of grain, bending over at the top.
    p.save();
    // Moves to just above the stem's top end at (4, -14). In Qt's y-down coordinates a positive
    // rotation turns clockwise, so the ellipse leans to the right.
    p.translate(9, -17);
    p.rotate(55);
    p.drawEllipse(QPointF(0, 0), 4.2, 8.5);
    p.restore();
    // This outer restore undoes the translate and scale, so the caller's painter comes back
    // unchanged. The inner save/restore pair only scopes the ear's rotation.
    p.restore();
}

// ---------------------------------------------------------------------------------------------------
// Start-panel icons. Each draws into a 64 x 64 box around the origin (-32..32), in teal with amber
// details.

using IconPainter = std::function<void(QPainter&)>;

void IconLedger(QPainter& p) {
    const QRectF book(-17, -22, 34, 44);
    p.setPen(Qt::NoPen);
    p.setBrush(kTeal);
    p.drawRoundedRect(book, 4, 4);
    p.setBrush(kWhite);
    p.drawRoundedRect(QRectF(-9, -17, 22, 34), 2, 2);
    p.setBrush(kTealDark);
    // The spine is drawn over the cover's left edge, where its flat left side covers the cover's
    // rounded corners on that side.
    p.drawRect(QRectF(-17, -22, 5, 44));
    p.setPen(Stroke(kTealLight, 2.2));
    for (int i = 0; i < 4; ++i) {
        // The four ruled lines fall at y = -9, -2.5, 4 and 10.5. The last one stops at x = 3 to
        // look like a short final line.
        const qreal y = -9 + i * 6.5;
        p.drawLine(QPointF(-5, y), QPointF(i == 3 ? 3 : 9, y));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kAmber);
    QPainterPath ribbon;
    // A bookmark hanging from the book's top edge, with a V notch at (8, -13) cut into its bottom
    // end.
    ribbon.moveTo(5, -22);
    ribbon.lineTo(11, -22);
    ribbon.lineTo(11, -10);
    ribbon.lineTo(8, -13);
    ribbon.lineTo(5, -10);
    ribbon.closeSubpath();
    p.drawPath(ribbon);
}

// Draws a head and shoulders in unscaled units (head radius 8, shoulders 30 wide) around the given
// point. The save/restore keeps the translate and scale local to this call.
void Person(QPainter& p, const QPointF& at, qreal scale, const QColor& colour) {
    p.save();
    p.translate(at);
    p.scale(scale, scale);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QPointF(0, -10), 8, 8);
    QPainterPath body;
    body.moveTo(-15, 16);
    body.cubicTo(-15, 4, -9, 1, 0, 1);
    body.cubicTo(9, 1, 15, 4, 15, 16);
    body.closeSubpath();
    p.drawPath(body);
    p.restore();
}

void IconPeople(QPainter& p) {
    // The two back figures are drawn first, so the front figure drawn after them covers their
    // inner sides.
    Person(p, QPointF(10, -3), 0.85, kTealLight);
    Person(p, QPointF(-10, -3), 0.85, kTealLight);
    // The front person gets a white outline so it stands apart from the two behind.
    p.save();
    p.translate(0, 4);
    // The 3-unit white pen outlines the front head and body, separating them from the figures
    // behind. The front body is a little wider (±16) than the scaled ones.
    p.setPen(QPen(kWhite, 3));
    p.setBrush(kTeal);
    p.drawEllipse(QPointF(0, -10), 8.5, 8.5);
    QPainterPath body;
    body.moveTo(-16, 17);
    body.cubicTo(-16, 4, -9, 1, 0, 1);
    body.cubicTo(9, 1, 16, 4, 16, 17);
    body.closeSubpath();
    p.drawPath(body);
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(kAmber);
    // The amber dot on the front figure's chest is drawn after the restore, so it uses the icon's
    // own coordinates: y = 13 there equals y = 9 in the front figure's frame.
    p.drawEllipse(QPointF(0, 13), 2.5, 2.5);
}

void IconTable(QPainter& p) {
    const QRectF frame(-22, -18, 44, 36);
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
    p.drawRoundedRect(frame, 4, 4);
    QPainterPath header;
    // Intersecting the rounded frame with the top band of 10 units gives a header whose top
    // corners follow the frame's rounding while its bottom edge at y = -8 stays straight.
    header.addRoundedRect(frame, 4, 4);
    QPainterPath top;
    top.addRect(QRectF(-22, -18, 44, 10));
    p.setBrush(kTeal);
    p.drawPath(header.intersected(top));
    p.setBrush(kAmber);
    p.drawRect(QRectF(-22, -8, 44, 0.01));
    p.setPen(QPen(kTealLight, 1.6));
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i < 3; ++i)
        p.drawLine(QPointF(-22, -8 + i * 8.67), QPointF(22, -8 + i * 8.67));
    p.drawLine(QPointF(-7, -8), QPointF(-7, 18));
    p.drawLine(QPointF(8, -8), QPointF(8, 18));
    p.setPen(QPen(kTeal, 2.2));
    // The frame outline is stroked last, so it sits on top of the header fill and the grid line
    // ends.
    p.drawRoundedRect(frame, 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(kAmber);
    // An amber block fills part of the bottom-right cell, between the column line at x = 8 and the
    // right edge.
    p.drawRect(QRectF(9, 10, 12, 7.2));
}

void IconList(QPainter& p) {
    QPainterPath page;
    page.moveTo(-17, -22);
    page.lineTo(9, -22);
    page.lineTo(18, -13);
    page.lineTo(18, 22);
    page.lineTo(-17, 22);
    page.closeSubpath();
    // The same teal pen outlines both the page and the fold triangle that is filled next.
    p.setPen(QPen(kTeal, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kWhite);
    p.drawPath(page);
    p.setBrush(kTealLight);
    QPainterPath fold;
    fold.moveTo(9, -22);
    fold.lineTo(9, -13);
    fold.lineTo(18, -13);
    fold.closeSubpath();
    p.drawPath(fold);
    for (int i = 0; i < 4; ++i) {
        // The rows fall at y = -9, -1, 7 and 15. Row 1 has the amber bullet, and even rows get
        // longer lines (to x = 11) than odd ones (to x = 7).
        const qreal y = -9 + i * 8;
        p.setPen(Qt::NoPen);
        p.setBrush(i == 1 ? kAmber : kTeal);
        p.drawEllipse(QPointF(-10, y), 2.4, 2.4);
        p.setPen(Stroke(kTealLight, 2.4));
        p.drawLine(QPointF(-4, y), QPointF(i % 2 == 0 ? 11 : 7, y));
    }
}

void IconBars(QPainter& p) {
    p.setPen(Stroke(kTeal, 2.4));
    p.drawLine(QPointF(-22, -20), QPointF(-22, 20));
    p.drawLine(QPointF(-22, 20), QPointF(23, 20));
    const qreal heights[] = {16, 26, 20, 33};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(i == 3 ? kAmber : (i % 2 == 0 ? kTealLight : kTeal));
        // The bars start at x = -16, -6, 4 and 14. Each is 7 wide and ends at y = 17, just above
        // the axis at y = 20. The colours run light, teal, light, and amber for the tallest one.
        const qreal x = -16 + i * 10;
        p.drawRoundedRect(QRectF(x, 17 - heights[i], 7, heights[i]), 1.5, 1.5);
    }
}

void IconPie(QPainter& p) {
    const QRectF disc(-21, -19, 42, 42);
    p.setPen(QPen(kWhite, 2));
    p.setBrush(kTeal);
    // Qt pie angles are in sixteenths of a degree, measured counter-clockwise from 3 o'clock. The
    // slices are teal from 90° for 200°, light from 290° for 95° (ending at 25°), and amber from
    // 25° for 65°. Together they cover 360°.
    p.drawPie(disc, 90 * 16, 200 * 16);
    p.setBrush(kTealLight);
    p.drawPie(disc, 290 * 16, 95 * 16);
    // The amber slice stands out a little from the rest.
    const qreal mid = (25.0 + 65.0 / 2) * std::numbers::pi / 180.0;
    p.setBrush(kAmber);
    p.drawPie(disc.translated(4 * std::cos(mid), -4 * std::sin(mid)), 25 * 16, 65 * 16);
}

QPainterPath Gear(qreal outer, qreal inner, int teeth) {
    QPainterPath path;
    // Each tooth gets four vertices: two on the outer radius at ±0.18 of a step around the tooth's
    // angle, then two on the inner radius at 0.32 and 0.68 of a step. The radius changes between
    // these vertices, which gives the sloped flanks. With 8 teeth a step is 45°, so a tooth top
    // spans 16.2° and the gap floor runs from 14.4° to 30.6°.
    const qreal step = 2 * std::numbers::pi / teeth;
    for (int i = 0; i < teeth; ++i) {
        const qreal a = i * step;
        const qreal angles[] = {a - step * 0.18, a + step * 0.18, a + step * 0.32, a + step * 0.68};
        const qreal radii[] = {outer, outer, inner, inner};
        for (int k = 0; k < 4; ++k) {
            const QPointF pt(radii[k] * std::cos(angles[k]), radii[k] * std::sin(angles[k]));
            if (i == 0 && k == 0)
                path.moveTo(pt);
            else
                path.lineTo(pt);
        }
    }
    // Joins the last inner point of the final tooth back to the first outer point of tooth 0.
    path.closeSubpath();
    return path;
}

void IconPieceWork(QPainter& p) {
    // A gear in the lower right and a hammer across the upper left.
    p.save();
    p.translate(8, 8);
    QPainterPath gear = Gear(16, 12, 8);
    QPainterPath hole;
    hole.addEllipse(QPointF(0, 0), 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(kTeal);
    // Subtracting the hole leaves a real opening, so the tile's pale disc shows through the gear's
    // centre.
    p.drawPath(gear.subtracted(hole));
    p.restore();

    p.save();
    p.translate(-5, -4);
    // -45° turns counter-clockwise, so the hammer's handle runs from the upper left towards the
    // lower right. The pale pen around the handle separates it from the gear where the two
    // overlap.
    p.rotate(-45);
    p.setPen(QPen(kTealPale, 2.5));
    p.setBrush(kTealDark);
    p.drawRoundedRect(QRectF(-3.5, -12, 7, 37), 3.5, 3.5);
    QPainterPath head;
    head.moveTo(-10, -21);
    head.lineTo(11, -21);
    head.lineTo(15, -18);
    head.lineTo(15, -10);
    head.lineTo(11, -7);
    head.lineTo(-10, -7);
    head.lineTo(-17, -11);
    head.lineTo(-17, -17);
    head.closeSubpath();
    // The head is filled without a pen and drawn after the handle, so it covers the handle's top
    // end.
    p.setPen(Qt::NoPen);
    p.setBrush(kAmber);
    p.drawPath(head);
    p.restore();
}

void IconGift(QPainter& p) {
    p.setPen(Qt::NoPen);
    // Bow loops.
    p.setBrush(kAmberDark);
    p.save();
    p.translate(-6, -15);
    p.rotate(-25);
    p.drawEllipse(QPointF(0, 0), 7.5, 4.5);
    p.restore();
    p.save();
    p.translate(6, -15);
    p.rotate(25);
    p.drawEllipse(QPointF(0, 0), 7.5, 4.5);
    p.restore();
    // The white inner ellipses repeat each loop's own translate and rotation, so each one sits
    // centred inside its loop as the loop's opening.
    p.setBrush(kWhite);
    p.save();
    p.translate(-6, -15);
    p.rotate(-25);
    p.drawEllipse(QPointF(0, 0), 3.6, 1.6);
    p.restore();
    p.save();
    p.translate(6, -15);
    p.rotate(25);
    p.drawEllipse(QPointF(0, 0), 3.6, 1.6);
    p.restore();
    // Box and lid.
    p.setBrush(kTeal);
    // The box and lid are drawn after the bow, so the lid covers the lower part of the loops.
    p.drawRoundedRect(QRectF(-18, -3, 36, 24), 2.5, 2.5);
    p.setBrush(kTealDark);
    p.drawRoundedRect(QRectF(-21, -11, 42, 10), 2.5, 2.5);
    p.setBrush(kAmber);
    // The vertical ribbon runs from the lid's top (y = -11) to the box's bottom (y = 21). The knot
    // drawn next covers the place where the two loops meet.
    p.drawRect(QRectF(-4, -11, 8, 32));
    p.setBrush(kAmberDark);
    p.drawEllipse(QPointF(0, -14), 3.5, 3);
}

// ---------------------------------------------------------------------------------------------------
// Pictures.

struct Tile {
    // Goes into the output file names as "Z" + code + "A" or "B".
    QString code;
    QString caption;
    // Called with the painter already moved to the icon's centre. It must draw inside the 64 × 64
    // box around that point.
    IconPainter icon;
};

QImage StartTile(const Tile& tile, bool highlighted) {
    // The canvas is filled with the start panel's colour, so the corners outside the rounded card
    // blend into the panel.
    QImage image = NewImage(180, 150, kPanel);
    QPainter p(&image);
    Smooth(p);
    const qreal lift = highlighted ? 2 : 0;
    // A highlighted card is raised by 2 px. The shadow beneath it is offset downward, which makes
    // the card look lifted.
    const QRectF card = QRectF(12, 12, 156, 124).translated(0, -lift);
    const qreal radius = 14;
    if (highlighted) {
        SoftShadow(p, card, radius, 5, 3, 12);
        p.setPen(QPen(kAmber, 2.5));
        p.setBrush(kWhite);
        // Each outline is inset by half its pen width (1.25 for the 2.5 px pen, 0.5 for the 1 px
        // pen). Qt centres a stroke on the path, so this keeps the whole stroke inside the card's
        // rectangle.
        p.drawRoundedRect(card.adjusted(1.25, 1.25, -1.25, -1.25), radius, radius);
    } else {
        p.setPen(QPen(QColor(0xcf, 0xdc, 0xe1), 1));
        p.setBrush(QColor(0xf7, 0xfa, 0xfb));
        p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }

    // The icon centre sits 48 px below the card's top. That is (90, 60) for a normal card and (90,
    // 58) for a highlighted one. The 36 px disc fully contains the icon's ±32 box.
    const QPointF centre(card.center().x(), card.top() + 48);
    p.setPen(Qt::NoPen);
    p.setBrush(highlighted ? QColor(0xd0, 0xec, 0xf0) : kTealPale);
    p.drawEllipse(centre, 36, 36);
    p.save();
    p.translate(centre);
    tile.icon(p);
    p.restore();

    p.setFont(Font(16, highlighted ? QFont::Bold : QFont::Medium));
    p.setPen(highlighted ? kTealDark : kText);
    // The caption band starts 88 px below the card's top and is 28 px tall, so for a normal card
    // it spans y 100 to 128, below the icon disc.
    p.drawText(QRectF(card.left(), card.top() + 88, card.width(), 28), Qt::AlignCenter, tile.caption);
    return image;
}

// The power symbol used on the exit button.
void PowerSymbol(QPainter& p, const QPointF& centre, qreal r, const QColor& colour) {
    p.save();
    p.setPen(Stroke(colour, 2));
    p.setBrush(Qt::NoBrush);
    const QRectF circle(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    // The arc starts at 120° and sweeps 300°, ending at 60°. This leaves a 60° gap centred on 12
    // o'clock, where the vertical bar drawn next runs from just above the circle to just above its
    // centre.
    p.drawArc(circle, 120 * 16, 300 * 16);
    p.drawLine(QPointF(centre.x(), centre.y() - r - 1.5), QPointF(centre.x(), centre.y() - 1));
    p.restore();
}

QImage ExitButton(bool highlighted) {
    // The canvas uses the banner colour so the button blends into the banner.
    QImage image = NewImage(80, 32, kBanner);
    QPainter p(&image);
    Smooth(p);
    // Kept off the picture's edges, so the JPEG colour blur does not tint the border pixels.
    const QRectF pill(4, 4, 72, 24);
    if (highlighted) {
        p.setPen(Qt::NoPen);
        p.setBrush(kAmber);
    } else {
        p.setPen(QPen(QColor(255, 255, 255, 150), 1.2));
        p.setBrush(QColor(255, 255, 255, 22));
    }
    // The corner radius of 11.5 is about half the inset pill's height, so the ends are full
    // semicircles. The 0.6 inset is half of the 1.2 px outline pen.
    p.drawRoundedRect(pill.adjusted(0.6, 0.6, -0.6, -0.6), 11.5, 11.5);
    const QColor ink = highlighted ? kTealDark : kWhite;
    PowerSymbol(p, QPointF(22.5, 16.5), 5.5, ink);
    p.setPen(ink);
    p.setFont(Font(15, highlighted ? QFont::Bold : QFont::Medium));
    // The text box starts at x = 32, right of the power symbol (centre 22.5, radius 5.5). It is as
    // tall as the picture, so the caption is vertically centred.
    p.drawText(QRectF(32, 0, 42, 32), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("退出"));
    return image;
}

// The tab on the tab strip; it stands on the strip's bottom line.
QImage Tab(bool highlighted) {
    QImage image = NewImage(120, 40, kStrip);
    QPainter p(&image);
    Smooth(p);
    QPainterPath shape;
    // The rectangle runs to y = 41, past the 40 px picture. Clipping it to the picture cuts off
    // the bottom corners, leaving only the top corners rounded and the bottom edge open.
    const QRectF r(4, 4, 112, 37);
    shape.addRoundedRect(r, 9, 9);
    QPainterPath clip;
    clip.addRect(QRectF(0, 0, 120, 40));
    shape = shape.intersected(clip);
    p.setPen(QPen(highlighted ? kTealLight : kStripLine, 1));
    p.setBrush(highlighted ? kWhite : QColor(0xf3, 0xf7, 0xf8));
    // The half-pixel shift puts the 1 px outline on pixel centres, so it stays one sharp pixel
    // wide instead of blurring across two.
    p.drawPath(shape.translated(0.5, 0.5));
    if (highlighted) {
        QPainterPath bar;
        bar.addRect(QRectF(4, 4, 112, 4));
        p.setPen(Qt::NoPen);
        p.setBrush(kAmber);
        QPainterPath top;
        // This shape is shifted by the same half pixel as the outline. Intersecting it with the
        // top 4 px gives an amber bar whose ends follow the tab's rounded top corners.
        top.addRoundedRect(QRectF(4.5, 4.5, 112, 37), 9, 9);
        p.drawPath(top.intersected(bar));
    }
    // A small wallet-like mark before the caption.
    const QColor ink = highlighted ? kTeal : kTextMuted;
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(18, 16, 17, 13), 2.5, 2.5);
    p.setBrush(highlighted ? kAmber : kStrip);
    // The dot uses the strip colour on the normal tab, so it reads as a hole punched in the mark.
    p.drawEllipse(QPointF(30.5, 22.5), 2.2, 2.2);
    p.setPen(highlighted ? kTealDark : kText);
    p.setFont(Font(15, highlighted ? QFont::Bold : QFont::Medium));
    p.drawText(QRectF(40, 6, 74, 34), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("工资管理"));
    return image;
}

QImage SystemTitle() {
    QImage image = NewImage(420, 100, kBanner);
    QPainter p(&image);
    Smooth(p);
    DrawLogo(p, QPointF(48, 50), 29);
    p.setPen(kWhite);
    p.setFont(Font(32, QFont::Bold));
    p.drawText(QRectF(92, 14, 320, 46), Qt::AlignLeft | Qt::AlignVCenter, kTitle);
    p.setPen(QColor(0xa9, 0xd9, 0xe1));
    // The font is replaced three lines below by a copy with 1.5 px of absolute spacing between
    // letters.
    p.setFont(Font(15, QFont::Normal));
    QFont versionFont = Font(15);
    versionFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setFont(versionFont);
    p.drawText(QRectF(94, 60, 320, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("网络版 2.7"));
    return image;
}

// One plain colour, so the title picture and the exit button sit on it wherever the window puts them.
QImage Banner() {
    // A single flat 1600 × 100 fill. Mock draws only its left 1024 columns.
    return NewImage(1600, 100, kBanner);
}

QImage TabStrip() {
    QImage image = NewImage(1600, 50, kStrip);
    QPainter p(&image);
    // A one-pixel line in the bottom row (y = 49) of the 50 px strip.
    p.fillRect(QRect(0, 49, 1600, 1), kStripLine);
    return image;
}

// Soft layered waves that fade into the start panel's colour at the top.
QImage Bottom() {
    const int w = 1600;
    const int h = 118;
    QImage image = NewImage(w, h, kPanel);
    QPainter p(&image);
    Smooth(p);
    struct Wave {
        qreal base;
        qreal amplitude;
        qreal length;
        qreal phase;
        QColor colour;
    };
    // The waves are listed back to front, so each later, darker wave covers the lower part of the
    // ones before it. The first spans y 36 to 56 (46 ± 10), so the top 36 rows stay the panel
    // colour. The last spans y 95 to 107 in the banner colour.
    const Wave waves[] = {
        {46, 10, 820, 0.0, QColor(0xd3, 0xe5, 0xea)},
        {66, 12, 640, 1.7, QColor(0xa9, 0xd2, 0xda)},
        {86, 9, 960, 3.1, QColor(0x4f, 0x9f, 0xae)},
        {101, 6, 720, 4.4, kBanner},
    };
    for (const Wave& wave : waves) {
        QPainterPath path;
        // The path starts at the bottom-left corner and follows the sine every 8 px. Since 1600 is
        // a multiple of 8, that is 201 samples from x = 0 to x = 1600. It then drops to the
        // bottom-right corner, so the filled shape is everything below the curve.
        path.moveTo(0, h);
        for (int x = 0; x <= w; x += 8) {
            const qreal y =
                wave.base + wave.amplitude * std::sin(2 * std::numbers::pi * x / wave.length + wave.phase);
            path.lineTo(x, y);
        }
        path.lineTo(w, h);
        path.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(wave.colour);
        p.drawPath(path);
    }
    return image;
}

QImage Splash() {
    const int w = 386;
    const int h = 271;
    const int statusHeight = 40;
    QImage image = NewImage(w, h, QColor(0xf4, 0xf8, 0xf9));
    QPainter p(&image);
    Smooth(p);

    // The gradient runs diagonally from the top-left corner to the bottom-right corner of the
    // upper area only. The bottom 40 rows keep the light fill as a status area.
    QLinearGradient sky(0, 0, w, h - statusHeight);
    sky.setColorAt(0, QColor(0x0b, 0x46, 0x58));
    sky.setColorAt(1, QColor(0x13, 0x7b, 0x8c));
    p.fillRect(QRect(0, 0, w, h - statusHeight), sky);
    // A 3 px amber line sits just above the status area, on rows 228 to 230.
    p.fillRect(QRect(0, h - statusHeight - 3, w, 3), kAmber);

    // Faint rings in the upper right corner.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(QColor(255, 255, 255, 16 + i * 3), 1.2));
        // The rings are centred at (360, 10) with radii 60, 94, 128 and 162, and alpha rising from
        // 16 to 25 outward. Most of each ring falls outside the picture and is clipped.
        p.drawEllipse(QPointF(360, 10), 60 + i * 34, 60 + i * 34);
    }

    // Illustration: a wage slip card with a small bar chart, and a stack of coins in front.
    p.save();
    // The card is laid out around the origin and turned 6° counter-clockwise about (262, 120). Its
    // local box runs from -62 to 56 across and from -72 to 76 down.
    p.translate(262, 120);
    p.rotate(-6);
    const QRectF card(-62, -72, 118, 148);
    SoftShadow(p, card, 10, 5, 4, 14);
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
    p.drawRoundedRect(card, 10, 10);
    p.setBrush(kTeal);
    QPainterPath head;
    head.addRoundedRect(card, 10, 10);
    QPainterPath band;
    band.addRect(QRectF(card.left(), card.top(), card.width(), 24));
    // The header band uses the same trick as the table icon: the top 24 units intersected with the
    // rounded card, so only the top corners are rounded.
    p.drawPath(head.intersected(band));
    p.setBrush(kAmber);
    p.drawEllipse(QPointF(card.left() + 14, card.top() + 12), 4.5, 4.5);
    p.setPen(Stroke(QColor(255, 255, 255, 200), 3));
    p.drawLine(QPointF(card.left() + 26, card.top() + 12), QPointF(card.left() + 70, card.top() + 12));
    for (int i = 0; i < 4; ++i) {
        // The rows fall at local y = -34, -21, -8 and 5. Each has a grey line on the left and a
        // coloured value line on the right, and the last value is amber.
        const qreal y = card.top() + 38 + i * 13;
        p.setPen(Stroke(QColor(0xc9, 0xdb, 0xe0), 3));
        p.drawLine(QPointF(card.left() + 12, y), QPointF(card.left() + 56, y));
        p.setPen(Stroke(i == 3 ? kAmber : kTealLight, 3));
        p.drawLine(QPointF(card.right() - 38, y), QPointF(card.right() - 12, y));
    }
    const qreal barBase = card.bottom() - 12;
    const qreal bars[] = {18, 28, 22, 36, 30};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        p.setBrush(i == 3 ? kAmber : (i % 2 == 0 ? kTealLight : kTeal));
        // The bar bases sit at local y = 64. The bars are 12 wide at x = -48, -29, -10, 9 and 28,
        // and the fourth bar is the tallest one and amber.
        p.drawRoundedRect(QRectF(card.left() + 14 + i * 19, barBase - bars[i], 12, bars[i]), 2, 2);
    }
    // This restore ends the rotation, so the coins drawn next stand upright in picture
    // coordinates.
    p.restore();

    // A stack of coins in front of the card's lower left corner.
    const qreal coinX = 196;
    const qreal coinY = 206;
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(kAmberDark, 1.2));
        p.setBrush(i == 3 ? QColor(0xf7, 0xc4, 0x6c) : kAmber);
        // The coins are drawn from the bottom up, each 7 px higher, so each one covers the top of
        // the one below. The last, top coin gets the lighter face.
        p.drawEllipse(QRectF(coinX - 20, coinY - 6 - i * 7, 40, 12));
    }

    // Title block.
    DrawLogo(p, QPointF(46, 52), 24);
    p.setPen(kWhite);
    p.setFont(Font(25, QFont::Bold));
    p.drawText(QRectF(24, 88, 220, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("瑞禾"));
    p.drawText(QRectF(24, 122, 220, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("工资管理系统"));
    p.setPen(QColor(0xa9, 0xd9, 0xe1));
    p.setFont(Font(13));
    p.drawText(QRectF(25, 166, 200, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("网络版  2.7.130115"));
    p.setPen(QColor(255, 255, 255, 150));
    p.setFont(Font(11));
    p.drawText(QRectF(25, 190, 200, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("工资 · 人事 · 计件 · 福利"));
    return image;
}

// ---------------------------------------------------------------------------------------------------

struct Output {
    // The file name inside OUTDIR. Only the splash picture carries an extension, and the preview
    // step strips ".jpg" from it.
    QString name;
    QImage image;
};

QList<Output> AllPictures() {
    // Each tile yields an "A" picture drawn normally and a "B" picture drawn highlighted. That
    // makes 16 tile pictures, plus 4 button pictures and 5 single pictures: 25 in all.
    const QList<Tile> tiles = {
        {QStringLiteral("201"), QStringLiteral("账套设置"), IconLedger},
        {QStringLiteral("202"), QStringLiteral("员工账套设置"), IconPeople},
        {QStringLiteral("203"), QStringLiteral("工资表"), IconTable},
        {QStringLiteral("204"), QStringLiteral("工资记录明细表"), IconList},
        {QStringLiteral("205"), QStringLiteral("月份工资统计表"), IconBars},
        {QStringLiteral("206"), QStringLiteral("工资项目统计表"), IconPie},
        {QStringLiteral("208"), QStringLiteral("计件工资"), IconPieceWork},
        {QStringLiteral("209"), QStringLiteral("福利发放"), IconGift},
    };
    QList<Output> out;
    for (const Tile& tile : tiles) {
        out.append({QStringLiteral("Z%1A").arg(tile.code), StartTile(tile, false)});
        out.append({QStringLiteral("Z%1B").arg(tile.code), StartTile(tile, true)});
    }
    out.append({QStringLiteral("Z001A"), ExitButton(false)});
    out.append({QStringLiteral("Z001B"), ExitButton(true)});
    out.append({QStringLiteral("Z004A"), Tab(false)});
    out.append({QStringLiteral("Z004B"), Tab(true)});
    out.append({QStringLiteral("Z902"), SystemTitle()});
    out.append({QStringLiteral("Zbanner"), Banner()});
    out.append({QStringLiteral("Ztabstrip"), TabStrip()});
    out.append({QStringLiteral("Zbottom"), Bottom()});
    out.append({QStringLiteral("splash.jpg"), Splash()});
    return out;
}

// A rough main window made of the written pictures, to judge them together.
QImage Mock(const QDir& dir) {
    // The format is given explicitly because the file names have no extension for Qt to guess it
    // from. Everything here is read back from the written JPEGs, so the mock shows the compressed
    // result.
    auto load = [&dir](const QString& name) { return QImage(dir.filePath(name), "JPG"); };
    const int w = 1024;
    const int h = 700;
    QImage image = NewImage(w, h, kPanel);
    QPainter p(&image);
    p.drawImage(QRect(0, 0, w, 100), load(QStringLiteral("Zbanner")), QRect(0, 0, w, 100));
    p.drawImage(QPoint(0, 0), load(QStringLiteral("Z902")));
    // x = 924 puts the exit button 20 px in from the right edge, and y = 34 centres its 32 px
    // height in the 100 px banner.
    p.drawImage(QPoint(w - 100, 34), load(QStringLiteral("Z001A")));
    p.drawImage(QPoint(0, 100), load(QStringLiteral("Ztabstrip")), QRect(0, 0, w, 50));
    p.drawImage(QPoint(16, 110), load(QStringLiteral("Z004B")));
    const QStringList codes = {"201", "202", "203", "204", "205", "206", "208", "209"};
    for (int i = 0; i < codes.size(); ++i) {
        // The third tile (code 203) is shown highlighted, so a highlighted card can be compared
        // with its normal neighbours.
        const QString suffix = i == 2 ? QStringLiteral("B") : QStringLiteral("A");
        // Four columns 205 px apart starting at x = 110, and two rows 170 px apart starting at y =
        // 190. For example, i = 5 lands at (315, 360).
        p.drawImage(QPoint(110 + (i % 4) * 205, 190 + (i / 4) * 170), load("Z" + codes[i] + suffix));
    }
    // Takes the left 1024 × 118 of the wave picture and places it at the window's bottom, y = 582.
    p.drawImage(QRect(0, h - 118, w, 118), load(QStringLiteral("Zbottom")), QRect(0, 0, w, 118));
    return image;
}

// Every button picture side by side, normal above highlighted, at twice the size to see the details.
QImage Sheet(const QDir& dir) {
    auto load = [&dir](const QString& name) { return QImage(dir.filePath(name), "JPG"); };
    const QStringList codes = {"201", "202", "203", "204", "205", "206", "208", "209"};
    QImage image = NewImage(4 * 360, 4 * 300 + 100, kWhite);
    QPainter p(&image);
    // With smooth scaling off, doubling turns each pixel into a 2 × 2 block, so JPEG artefacts
    // stay visible instead of being blurred.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (int i = 0; i < codes.size(); ++i) {
        const int x = (i % 4) * 360;
        // Each tile column is 360 px wide. Each code takes 600 px of height: the normal picture on
        // top and the highlighted one below it.
        const int y = (i / 4) * 600;
        p.drawImage(QRect(x, y, 360, 300), load("Z" + codes[i] + "A"));
        p.drawImage(QRect(x, y + 300, 360, 300), load("Z" + codes[i] + "B"));
    }
    int x = 0;
    for (const QString& name : {QStringLiteral("Z001A"), QStringLiteral("Z001B"), QStringLiteral("Z004A"),
                                QStringLiteral("Z004B")}) {
        const QImage small = load(name);
        // The small buttons go in a row starting at y = 1210, below both tile rows, which end at
        // 1200. Doubled, the exit buttons are 160 × 64 and the tabs 240 × 80, with 20 px between
        // them, about 860 px wide in total.
        p.drawImage(QRect(x, 1210, small.width() * 2, small.height() * 2), small);
        x += small.width() * 2 + 20;
    }
    return image;
}

} // namespace

int main(int argc, char* argv[]) {
    // The offscreen platform lets the tool run without a display. A platform already set in the
    // environment is left as it is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);

    const QStringList args = QCoreApplication::arguments().mid(1);
    QString outDir;
    QString previewDir;
    // The first argument not starting with "--" becomes OUTDIR. A second plain argument, any other
    // option, or a trailing "--preview" with no value ends with exit code 2. For example, "out
    // --preview p" sets both directories, while "out --preview" fails on "--preview".
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--preview") && i + 1 < args.size())
            previewDir = args[++i];
        else if (outDir.isEmpty() && !args[i].startsWith(QLatin1String("--")))
            outDir = args[i];
        else {
            err << "unknown argument: " << args[i] << "\n";
            return 2;
        }
    }
    if (outDir.isEmpty()) {
        err << "usage: makepictures OUTDIR [--preview PREVIEWDIR]\n";
        return 2;
    }
    // QFontInfo reports the family that was actually matched. If it lacks "CJK", the tool only
    // warns and goes on drawing with the substitute font.
    if (!QFontInfo(Font(16)).family().contains(QLatin1String("CJK")))
        err << "warning: font " << kFontFamily << " not found; the captions will use another font\n";

    QDir dir(outDir);
    // Creates OUTDIR together with any missing parent folders. An existing folder also counts as
    // success.
    if (!dir.mkpath(QStringLiteral("."))) {
        err << "cannot create " << outDir << "\n";
        return 1;
    }
    const QList<Output> pictures = AllPictures();
    for (const Output& picture : pictures) {
        // The quality of 92 applies to every picture. The first failed write stops the run with
        // exit code 1, and the files written before it stay in place.
        if (!picture.image.save(dir.filePath(picture.name), "JPG", 92)) {
            err << "cannot write " << dir.filePath(picture.name) << "\n";
            return 1;
        }
    }

    if (!previewDir.isEmpty()) {
        QDir preview(previewDir);
        preview.mkpath(QStringLiteral("."));
        for (const Output& picture : pictures) {
            // Reads each picture back from disk, so the PNG previews show the compressed JPEG
            // result. A name without ".jpg" is left unchanged by the remove.
            const QImage written(dir.filePath(picture.name), "JPG");
            QString name = picture.name;
            name.remove(QStringLiteral(".jpg"));
            written.save(preview.filePath(name + QStringLiteral(".png")), "PNG");
        }
        // Mock and Sheet also load their pictures from OUTDIR, so they only show files already
        // written above.
        Mock(dir).save(preview.filePath(QStringLiteral("mock.png")), "PNG");
        Sheet(dir).save(preview.filePath(QStringLiteral("sheet.png")), "PNG");
    }
    err << "wrote " << pictures.size() << " pictures to " << dir.absolutePath() << "\n";
    return 0;
}
