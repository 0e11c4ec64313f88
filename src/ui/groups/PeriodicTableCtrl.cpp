/*
 * Draws a periodic table of elements and turns mouse and keyboard input into signals. Painting,
 * hit tests and tool tips share one layout, which the constructor sizes from font metrics. The
 * element states belong to the caller: SetStates keeps a pointer, and painting and tool tips read
 * through it. A left click or Space ends in ClickAt, which emits the slots, lets the receiver
 * change the states or refuse, and then repaints just those cells. Without states no element is
 * drawn.
 */
#include "groups/PeriodicTableCtrl.h"

#include "platform/ResourceString.h"
#include "resources/ResourceIds.h"
#include "widgets/TransparentBitmap.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <cstdlib>

namespace {

// A slot with any other state counts as unavailable: it is drawn as an empty sunken cell and gets
// no tool tip.
enum : unsigned char { kAvailable = 0, kMember = 1 };

const QColor kBlack(0, 0, 0);
const QColor kGrey127(127, 127, 127);
const QColor kGrey191(191, 191, 191);
const QColor kGrey230(230, 230, 230);
const QColor kWhite(255, 255, 255);
const QColor kDarkBlue(0, 0, 150);

constexpr int kMaxTipLength = 80;

// A frame one pixel wide: top and left in one colour, right and bottom in the other.
void Draw3dRect(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    // The top and left lines stop one pixel short, so the top-right and bottom-left corners take
    // the right and bottom colour. For a width of 10 from x = 0, the top line covers 0 to 8 and
    // the right line is column 9.
    painter.fillRect(r.left(), r.top(), r.width() - 1, 1, topLeft);
    painter.fillRect(r.left(), r.top(), 1, r.height() - 1, topLeft);
    painter.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
    painter.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
}

void DrawRaisedCell(QPainter& painter, const QRect& rect)
{
    // The outermost pixel stays unpainted as a gap between neighbours. A cell 20 pixels wide gets
    // frames 18 and 16 wide around a face of 14.
    QRect r = rect.adjusted(1, 1, -1, -1);
    Draw3dRect(painter, r, kWhite, kGrey127);
    r.adjust(1, 1, -1, -1);
    Draw3dRect(painter, r, kGrey191, kBlack);
    painter.fillRect(r.adjusted(1, 1, -1, -1), kGrey191);
}

void DrawSunkenCell(QPainter& painter, const QRect& rect)
{
    Draw3dRect(painter, rect.adjusted(1, 1, -1, -1), kGrey127, kWhite);
    painter.fillRect(rect.adjusted(2, 2, -2, -2), kGrey230);
}

// The raised edge around the whole control.
void DrawRaisedEdge(QPainter& painter, const QRect& rect)
{
    Draw3dRect(painter, rect, QColor(223, 223, 223), kBlack);
    Draw3dRect(painter, rect.adjusted(1, 1, -1, -1), kWhite, QColor(128, 128, 128));
}

// Text with its top-left corner at (x, y), as the table positions all its texts.
void DrawTextAt(QPainter& painter, int x, int y, const QString& text, const QColor& colour)
{
    painter.setPen(colour);
    // drawText takes the baseline, so the ascent of the current font is added; callers must set
    // the font first.
    painter.drawText(QPoint(x, y + painter.fontMetrics().ascent()), text);
}

} // namespace

CPeriodicTableCtrl::CPeriodicTableCtrl(const ElementSlotTable& elements, QWidget* parent)
    : QWidget(parent), m_fontNormal(NormalFont()), m_fontBold(BoldFont())
{
    Q_INIT_RESOURCE(PeriodicTable);
    for (int i = 0; i < kElementSlots; ++i)
        m_apElements[i] = &elements[i];
    const QFontMetrics normal(m_fontNormal);
    const QFontMetrics bold(m_fontBold);
    const auto extent = [](const QFontMetrics& fm, const QString& text) {
        return QSize(fm.horizontalAdvance(text), fm.height());
    };
    // The layout is built from measured sample texts. The symbol sample starts with a space
    // because PaintElement also puts one before the symbol.
    m_layout = CPeriodicTableLayout(extent(normal, QStringLiteral("100")), extent(normal, QStringLiteral("VII")),
                                    extent(bold, QStringLiteral(" Mm")));
    m_logo = QPixmap(QStringLiteral(":/bitmaps/203.png"));
    // Qt no longer clears the background, so paintEvent must fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

CPeriodicTableCtrl::~CPeriodicTableCtrl() = default;

QFont CPeriodicTableCtrl::NormalFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(9);
    font.setWeight(QFont::Normal);
    return font;
}

QFont CPeriodicTableCtrl::BoldFont()
{
    QFont font = NormalFont();
    font.setWeight(QFont::Bold);
    return font;
}

void CPeriodicTableCtrl::SetStates(const unsigned char* states)
{
    // Only the pointer is kept: the array needs kElementSlots entries and must stay alive until it
    // is replaced.
    m_pStates = states;
    update();
}

// Gives an empty rectangle for -1, a slot out of range or a slot without a record; callers take
// that as nothing to draw or focus.
QRect CPeriodicTableCtrl::ElementRect(int slot) const
{
    if (slot < 0 || slot >= kElementSlots || !m_apElements[slot])
        return QRect();
    return m_layout.ElementRect(*m_apElements[slot]);
}

QSize CPeriodicTableCtrl::sizeHint() const
{
    return QSize(m_layout.m_nWidth, m_layout.m_nHeight);
}

bool CPeriodicTableCtrl::ClickAt(QPoint point)
{
    m_clicked = PeriodicTableClickSlots(m_layout, m_apElements, point);
    bool refused = false;
    // The receiver must answer before emit returns, since refused is a local variable; a queued
    // connection would write too late.
    emit clicked(m_clicked, &refused);
    if (refused)
        return false;
    // The cells are redrawn from the states as they stand now, so the receiver has to change them
    // during the signal.
    for (short slot : std::as_const(m_clicked)) {
        const QRect r = ElementRect(slot);
        if (!r.isEmpty())
            repaint(r);
    }
    return true;
}

QString CPeriodicTableCtrl::ToolTipText(QPoint point) const
{
    if (!m_pStates)
        return QString();
    const int slot = PeriodicTableSlotAt(m_layout, m_apElements, point);
    if (slot < 0 || (m_pStates[slot] != kAvailable && m_pStates[slot] != kMember))
        return QString();
    return m_apElements[slot]->name.left(kMaxTipLength);
}

void CPeriodicTableCtrl::SetFocusSlot(int slot)
{
    // Also catches the -1 that NeighbourSlot and the hit test return for no element, so the focus
    // then stays where it is.
    if (slot == m_nFocusSlot || slot < 0 || ElementRect(slot).isEmpty())
        return;
    const QRect old = ElementRect(m_nFocusSlot);
    m_nFocusSlot = slot;
    if (!old.isEmpty())
        update(old);
    update(ElementRect(slot));
}

// Scores each element ahead in the direction by 100000 times its sideways offset plus its distance
// ahead; the lowest score wins, and a tie keeps the lower slot. Going right, a cell 80 ahead and
// level scores 80 and beats one 40 ahead and 10 off, which scores 1000040. It needs a valid focus
// slot, which keyPressEvent checks.
int CPeriodicTableCtrl::NeighbourSlot(int dx, int dy) const
{
    const QPoint from = ElementRect(m_nFocusSlot).center();
    int best = -1;
    long bestScore = 0;
    for (int i = 0; i < kElementSlots; ++i) {
        const QRect r = ElementRect(i);
        if (i == m_nFocusSlot || r.isEmpty())
            continue;
        const QPoint d = r.center() - from;
        const int along = d.x() * dx + d.y() * dy;
        if (along <= 0)
            continue;
        const int across = std::abs(dx != 0 ? d.y() : d.x());
        // Within a narrow cone, the least offset across first, then the nearest.
        if (2 * across > along)
            continue;
        const long score = 100000L * across + along;
        if (best < 0 || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

void CPeriodicTableCtrl::keyPressEvent(QKeyEvent* event)
{
    int dx = 0;
    int dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    // Space is accepted even when read-only or without a focus slot, so it does not travel on to
    // the parent.
    case Qt::Key_Space:
        if (!m_bReadOnly && m_nFocusSlot >= 0)
            ClickAt(ElementRect(m_nFocusSlot).center());
        event->accept();
        return;
    case Qt::Key_Menu:
        if (m_nFocusSlot >= 0)
            emit elementMenu(m_nFocusSlot, mapToGlobal(ElementRect(m_nFocusSlot).center()));
        event->accept();
        return;
    case Qt::Key_F10:
        if (event->modifiers() & Qt::ShiftModifier) {
            if (m_nFocusSlot >= 0)
                emit elementMenu(m_nFocusSlot, mapToGlobal(ElementRect(m_nFocusSlot).center()));
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    if (dx != 0 || dy != 0) {
        if (m_nFocusSlot >= 0)
            SetFocusSlot(NeighbourSlot(dx, dy));
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CPeriodicTableCtrl::focusInEvent(QFocusEvent* event)
{
    // The first focus starts at the element in the layout's cell (0, 0); later ones return to the
    // last slot, whose frame must be redrawn.
    if (m_nFocusSlot < 0)
        SetFocusSlot(PeriodicTableSlotAt(m_layout, m_apElements, m_layout.CellRect(0, 0).center()));
    else
        update(ElementRect(m_nFocusSlot));
    QWidget::focusInEvent(event);
}

void CPeriodicTableCtrl::focusOutEvent(QFocusEvent* event)
{
    update(ElementRect(m_nFocusSlot));
    QWidget::focusOutEvent(event);
}

void CPeriodicTableCtrl::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // The focus moves even when read-only, and a click off the elements yields -1 and leaves
        // it alone. ClickAt still gets that point, because labels can be clicked too.
        SetFocusSlot(PeriodicTableSlotAt(m_layout, m_apElements, point));
        if (!m_bReadOnly)
            ClickAt(point);
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton) {
        const int slot = PeriodicTableSlotAt(m_layout, m_apElements, point);
        if (slot >= 0)
            emit elementMenu(slot, mapToGlobal(point));
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

bool CPeriodicTableCtrl::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = ToolTipText(help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            // The tip belongs to a 2 by 2 pixel area around the pointer, so it closes once the
            // mouse moves on and the next element can show its own.
            QToolTip::showText(help->globalPos(), text, this, QRect(help->pos() - QPoint(1, 1), QSize(2, 2)));
        }
        return true;
    }
    return QWidget::event(event);
}

void CPeriodicTableCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    DrawRaisedEdge(painter, rect());

    // PaintElement reads m_pStates without a check, so it must not run while the pointer is null.
    if (m_pStates) {
        for (int i = 0; i < kElementSlots; ++i)
            PaintElement(painter, i);
    }

    painter.setFont(m_fontNormal);
    const auto drawLabel = [&painter](const QRect& r, const char* text) {
        DrawRaisedCell(painter, r);
        painter.setPen(kBlack);
        painter.drawText(r.adjusted(3, 3, -3, -3), Qt::AlignCenter | Qt::TextSingleLine, QString::fromLatin1(text));
    };
    for (int g = 1; g <= CPeriodicTableLayout::kGroups; ++g)
        drawLabel(m_layout.GroupLabelRect(g), CPeriodicTableLayout::GroupLabel(g));
    for (int p = 1; p <= CPeriodicTableLayout::kPeriods; ++p)
        drawLabel(m_layout.PeriodLabelRect(p), CPeriodicTableLayout::PeriodLabel(p));

    for (int row = 0; row < 2; ++row) {
        const QRect r = m_layout.RowLabelRect(row);
        DrawSunkenCell(painter, r);
        DrawTextAt(painter, r.left() + 5, r.top() + 3, LoadResString(row == 0 ? IDS_LANTHANIDES : IDS_ACTINIDES),
                   kBlack);
    }

    DrawTransparentBitmap(painter, m_logo, m_layout.GroupLabelRect(5).left() + 3, m_layout.GroupLabelRect(1).top(),
                          m_logo.width(), m_logo.height(), kWhite);

    if (hasFocus() && m_nFocusSlot >= 0) {
        painter.setPen(QPen(kBlack, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // drawRect with a one pixel pen reaches one pixel past the rectangle's right and bottom,
        // hence 3 there against 2 at the top left. In a box 20 wide the lines fall on columns 2
        // and 17, two pixels in from each side.
        painter.drawRect(ElementRect(m_nFocusSlot).adjusted(2, 2, -3, -3));
    }
}

void CPeriodicTableCtrl::PaintElement(QPainter& painter, int slot)
{
    const ElementInfo* element = m_apElements[slot];
    if (!element)
        return;
    const QRect box = m_layout.ElementRect(*element);
    if (box.isEmpty())
        return;
    const unsigned char state = m_pStates[slot];
    if (state == kAvailable)
        DrawRaisedCell(painter, box);
    else
        DrawSunkenCell(painter, box);
    if (state != kAvailable && state != kMember)
        return;

    painter.save();
    const QRect r = box.adjusted(3, 3, -3, -3);
    const bool member = state == kMember;
    const bool isBox = element->z == CPeriodicTableLayout::kBoxElement;

    painter.setFont(m_fontNormal);
    QString number = QString::number(element->z);
    // Lanthanum reads 57* and actinium 89**, the usual marks for the two series listed apart from
    // the main table.
    if (element->z == 57)
        number += QLatin1Char('*');
    else if (element->z == 89)
        number += QStringLiteral("**");
    const int numberHeight = painter.fontMetrics().height();
    if (!isBox)
        DrawTextAt(painter, r.left() + (member ? 3 : 1), r.top(), number, kBlack);

    painter.setFont(m_fontBold);
    if (isBox) {
        DrawTextAt(painter, r.left() + (member ? 1 : 0), r.top() + numberHeight - 7, QLatin1Char(' ') + element->name,
                   kDarkBlue);
    } else {
        QColor colour = kBlack;
        switch (element->metal) {
        case -1:
            colour = QColor(255, 0, 0);
            break;
        case 0:
            colour = QColor(255, 0, 255);
            break;
        case 1:
            colour = QColor(0, 0, 255);
            break;
        default:
            break;
        }
        DrawTextAt(painter, r.left() + (member ? 3 : 0), r.top() + numberHeight, QLatin1Char(' ') + element->symbol,
                   colour);
    }
    painter.restore();
}
