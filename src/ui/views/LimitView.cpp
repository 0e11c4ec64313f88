/*
 * Shows the search criteria as a form and carries them between its controls and the document.
 * Numbers and list positions pass through m_fields by UpdateData, while the radios and the check
 * box are read directly when FormCriteria puts the criteria together. A change by the user posts
 * UM_FILTERCHANGED to the frame; while m_nQuiet is above zero nothing is posted, so code that
 * fills the controls raises it first and lowers it after. ReadCriteria checks the ranges and can
 * refuse, ReadShownCriteria takes what can be read. Controls are found by their resource id, kept
 * as the object name.
 */
#include "views/LimitView.h"
#include "Dao.h"
#include "data/LinesContext.h"
#include "filter/TarvoDoc.h"
#include "platform/FrameWnd.h"
#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "platform/ProgramMessage.h"
#include "platform/ResourceString.h"
#include "resources/ResourceIds.h"
#include "views/PaneOutline.h"
#include "widgets/DialogFields.h"
#include "widgets/WidgetHelpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <iterator>

namespace {
// The edits in the order of the exchange: floats, then integers.
constexpr int kFloatEdits[] = {IDC_DELTA, IDC_EXCITATION_MAX, IDC_EXCITATION_MIN, IDC_WAVE_MAX, IDC_WAVE_MIN};
// Both lists are matched by position with the arrays of field pointers in UpdateData and
// ReadFieldsQuietly. A change of order here has to be made in both, or one bound lands in the
// other's field. Arc starts with its minimum, spark with its maximum.
constexpr int kIntEdits[] = {IDC_ARC_MIN, IDC_ARC_MAX, IDC_SPARK_MAX, IDC_SPARK_MIN};
// What the user may type into an edit; the lower spark intensity has no limit.
constexpr int kEditLength = 10;
// "0" and the stages I to XV.
constexpr int kMaxStage = 15;

// The position of a label is the stage itself, so a list index can be stored and compared as a
// stage: index 3 is "III".
const char* const kStageLabels[kMaxStage + 1] = {"0",    "I",  "II", "III", "IV",  "V",    "VI",  "VII",
                                                 "VIII", "IX", "X",  "XI",  "XII", "XIII", "XIV", "XV"};

QString Caption(const char* text)
{
    return QString::fromLatin1(text);
}

// Group boxes close around their controls, so that the form stays compact.
void Tighten(QLayout* layout)
{
    layout->setContentsMargins(6, 0, 6, 2);
    layout->setSpacing(1);
    if (auto* grid = qobject_cast<QGridLayout*>(layout))
        grid->setHorizontalSpacing(6);
}
} // namespace

CLimitView::CLimitView(QWidget* parent) : QWidget(parent), CWndView(this)
{
    setObjectName(QString::number(IDD_LIMIT_VIEW));
    setWhatsThis(HelpPopupText(HID_LIMIT_VIEW));
    // BuildControls fills the stage lists up to m_nIonisationMax, so the defaults come first: 3
    // gives the entries 0, I, II and III, and UpdateData(false) can then select the last.
    m_fields.m_fDelta = 0.01f;
    m_fields.m_nIonisationMax = 3;
    ++m_nQuiet;
    BuildControls();
    BuildMessageMap();
    UpdateData(false);
    ApplyTableChoiceToControls();
    --m_nQuiet;
}

CLimitView::~CLimitView() = default;

// The 4 pixels are the outer layout's margin of 2 on both sides. Until the page exists the plain
// widget's hint is used.
QSize CLimitView::sizeHint() const
{
    // The whole form without scroll bars, with the outline's margin.
    return m_pPage ? m_pPage->sizeHint() + QSize(4, 4) : QWidget::sizeHint();
}

void CLimitView::BuildControls()
{
    // The pane scrolls when it is smaller than the form; the 2-pixel margin
    // carries the active pane's outline.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    m_pPage = new QWidget;
    scroll->setWidget(m_pPage);

    // The id becomes the object name, which is how Edit and GetControlText find the field later.
    auto edit = [this](int id, QWidget* parent) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QString::number(id));
        e->setMaxLength(id == IDC_SPARK_MIN ? 32767 : kEditLength);
        // Room for the widest value a field holds: intensities of 32 bits.
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 12);
        // textChanged also fires when code sets the text, unlike the signals used for the radios
        // and lists. This is the main reason for m_nQuiet.
        connect(e, &QLineEdit::textChanged, this, [this] { PostFilterChanged(); });
        return e;
    };
    // The label gets its buddy's parent, so the field must already have been created with the
    // right one. Labels with IDC_STATIC stay unnamed, since that id is shared and could not tell
    // them apart.
    auto label = [](int id, const char* text, QWidget* buddy) {
        auto* l = new QLabel(Caption(text), buddy->parentWidget());
        if (id != IDC_STATIC)
            l->setObjectName(QString::number(id));
        l->setBuddy(buddy);
        return l;
    };
    auto radio = [this](int id, const char* text, QWidget* parent) {
        auto* r = new QRadioButton(Caption(text), parent);
        r->setObjectName(QString::number(id));
        // clicked is not sent by setChecked, so filling the form does not run OnCriteriaRadio and
        // converts nothing. It is sent when the user clicks the radio that is already on, which
        // OnCriteriaRadio has to sort out.
        connect(r, &QRadioButton::clicked, this, [this, id] { OnCriteriaRadio(id); });
        return r;
    };
    auto combo = [this](int id) {
        auto* c = new QComboBox(m_pPage);
        c->setObjectName(QString::number(id));
        // activated is sent for the user's choice and not for setCurrentIndex, so refilling a list
        // posts nothing by itself.
        connect(c, &QComboBox::activated, this, [this] { PostFilterChanged(); });
        return c;
    };

    // Each access letter is the form's own and none of the menu bar's (File,
    // Edit, View, Filter, Service, Window, Help): a letter two of them share
    // reaches neither.
    // The table to search.
    auto* tableBox = new QGroupBox(Caption("&Table"), m_pPage);
    auto* tableLayout = new QVBoxLayout(tableBox);
    Tighten(tableLayout);
    m_pByWavelengths = radio(IDC_BY_WAVELENGTHS, "&By Waves Lengths", tableBox);
    m_pByElements = radio(IDC_BY_ELEMENTS, "B&y Elements", tableBox);
    tableLayout->addWidget(m_pByWavelengths);
    tableLayout->addWidget(m_pByElements);
    tableLayout->addStretch();
    m_pTableGroup = new QButtonGroup(this);
    m_pTableGroup->addButton(m_pByWavelengths);
    m_pTableGroup->addButton(m_pByElements);

    // The wavelength window and its unit.
    auto* waveBox = new QGroupBox(Caption("W&aves Lengths"), m_pPage);
    auto* waveLayout = new QGridLayout(waveBox);
    Tighten(waveLayout);
    QLineEdit* waveMin = edit(IDC_WAVE_MIN, waveBox);
    QLineEdit* waveMax = edit(IDC_WAVE_MAX, waveBox);
    m_pAngstroms = radio(IDC_ANGSTROMS, "An&gstroms", waveBox);
    m_pNanometres = radio(IDC_NANOMETRES, "&Nanometers", waveBox);
    QLabel* minLabel = label(IDC_STATIC, "Min", waveMin);
    QLabel* maxLabel = label(IDC_STATIC, "Max", waveMax);
    waveLayout->addWidget(minLabel, 0, 0);
    waveLayout->addWidget(waveMin, 0, 1);
    waveLayout->addWidget(m_pAngstroms, 0, 2);
    waveLayout->addWidget(maxLabel, 1, 0);
    waveLayout->addWidget(waveMax, 1, 1);
    waveLayout->addWidget(m_pNanometres, 1, 2);
    waveLayout->setRowStretch(2, 1);
    m_pUnitGroup = new QButtonGroup(this);
    m_pUnitGroup->addButton(m_pAngstroms);
    m_pUnitGroup->addButton(m_pNanometres);

    // The lines extension.
    auto* extensionBox = new QGroupBox(m_pPage);
    auto* extensionLayout = new QGridLayout(extensionBox);
    Tighten(extensionLayout);
    m_pLinesExtension = new QCheckBox(Caption("Lines E&xtension"), extensionBox);
    m_pLinesExtension->setObjectName(QString::number(IDC_LINES_EXTENSION));
    connect(m_pLinesExtension, &QCheckBox::clicked, this, [this] { OnLinesExtension(); });
    QLineEdit* delta = edit(IDC_DELTA, extensionBox);
    QLabel* deltaLabel = label(IDC_DELTA_LABEL, "&Delta", delta);
    m_pOverlapping = radio(IDC_OVERLAPPING, "Overla&pping Lines Search", extensionBox);
    m_pNonoverlapping = radio(IDC_NONOVERLAPPING, "Nonove&rlapping Lines Search", extensionBox);
    // Delta stands under the check box's text.
    auto* deltaRow = new QHBoxLayout;
    deltaRow->setContentsMargins(
        m_pLinesExtension->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_pLinesExtension) +
            m_pLinesExtension->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, m_pLinesExtension),
        0, 0, 0);
    deltaRow->setSpacing(6);
    deltaRow->addWidget(deltaLabel);
    deltaRow->addWidget(delta);
    deltaRow->addStretch();
    extensionLayout->addWidget(m_pLinesExtension, 0, 0);
    extensionLayout->addLayout(deltaRow, 1, 0);
    extensionLayout->addWidget(m_pOverlapping, 2, 0);
    extensionLayout->addWidget(m_pNonoverlapping, 3, 0);
    m_pOverlapGroup = new QButtonGroup(this);
    m_pOverlapGroup->addButton(m_pOverlapping);
    m_pOverlapGroup->addButton(m_pNonoverlapping);

    // The ranges below: each caption above its pair, the minimum over the maximum.
    m_pIonisationMin = combo(IDC_IONISATION_MIN);
    m_pIonisationMax = combo(IDC_IONISATION_MAX);
    QLineEdit* excitationMin = edit(IDC_EXCITATION_MIN, m_pPage);
    QLineEdit* excitationMax = edit(IDC_EXCITATION_MAX, m_pPage);
    QLineEdit* arcMin = edit(IDC_ARC_MIN, m_pPage);
    QLineEdit* arcMax = edit(IDC_ARC_MAX, m_pPage);
    QLineEdit* sparkMin = edit(IDC_SPARK_MIN, m_pPage);
    QLineEdit* sparkMax = edit(IDC_SPARK_MAX, m_pPage);
    m_pSource = combo(IDC_SOURCE);
    // The width follows a length of 18 characters and not the longest entry; otherwise a long
    // source description would widen the whole form.
    m_pSource->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_pSource->setMinimumContentsLength(18);

    auto* ranges = new QGridLayout;
    ranges->setHorizontalSpacing(6);
    ranges->setVerticalSpacing(1);
    ranges->addWidget(label(IDC_STATIC, "I&onization", m_pIonisationMin), 0, 0);
    ranges->addWidget(m_pIonisationMin, 1, 0);
    ranges->addWidget(m_pIonisationMax, 2, 0);
    ranges->addWidget(label(IDC_EXCITATION_LABEL, "Exc&itation Energy", excitationMin), 0, 1);
    ranges->addWidget(excitationMin, 1, 1);
    ranges->addWidget(excitationMax, 2, 1);
    ranges->addWidget(label(IDC_ARC_LABEL, "Ar&c", arcMin), 0, 2);
    ranges->addWidget(arcMin, 1, 2);
    ranges->addWidget(arcMax, 2, 2);
    ranges->addWidget(label(IDC_SPARK_LABEL, "Spar&k", sparkMin), 0, 3);
    ranges->addWidget(sparkMin, 1, 3);
    ranges->addWidget(sparkMax, 2, 3);
    auto* sourceRow = new QHBoxLayout;
    sourceRow->addWidget(label(IDC_SOURCE_LABEL, "So&urce", m_pSource));
    sourceRow->addWidget(m_pSource, 1);
    ranges->addLayout(sourceRow, 3, 0, 1, 4);
    ranges->setRowStretch(4, 1);

    // The table and the wavelength window on top; the lines extension and
    // the ranges of the table's own columns below them.
    auto* page = new QGridLayout(m_pPage);
    page->setContentsMargins(4, 1, 4, 1);
    page->setHorizontalSpacing(4);
    page->setVerticalSpacing(2);
    page->addWidget(tableBox, 0, 0);
    page->addWidget(waveBox, 0, 1, Qt::AlignLeft);
    page->addWidget(extensionBox, 1, 0);
    page->addLayout(ranges, 1, 1);
    // The empty third column and third row take the spare space, which keeps the groups together
    // at the top left in a large pane.
    page->setColumnStretch(2, 1);
    page->setRowStretch(2, 1);

    // Tab goes through the groups left to right, then along the ranges.
    QWidget* order[] = {m_pByWavelengths, m_pByElements,     waveMin,       waveMax,        m_pAngstroms,
                        m_pNanometres,    m_pLinesExtension, delta,         m_pOverlapping, m_pNonoverlapping,
                        m_pIonisationMin, m_pIonisationMax,  excitationMin, excitationMax,  arcMin,
                        arcMax,           sparkMin,          sparkMax,      m_pSource};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    m_pByWavelengths->setChecked(true);
    m_pAngstroms->setChecked(true);
    m_pOverlapping->setChecked(true);
    // These entries stand in the lists until OnInitialUpdate fills them again from the document's
    // limits and its database.
    FillIonisationLists(m_fields.m_nIonisationMax);
    m_pSource->addItem(LoadResString(IDS_ALL_SOURCES));
    m_pSource->addItem(LoadResString(IDS_SOURCE_NOT_SET));
}

void CLimitView::BuildMessageMap()
{
    OnCommand(ID_HELP, [] { ShowHelp(HID_LIMIT_VIEW, HELP_CONTEXT); });
    // The edit commands act on the field with the focus, looked up anew at each call, and do
    // nothing when the focus is outside the form's edits.
    OnCommand(ID_EDIT_CUT, [this] {
        if (QLineEdit* e = FocusEdit())
            e->cut();
    });
    OnCommand(ID_EDIT_COPY, [this] {
        if (QLineEdit* e = FocusEdit())
            e->copy();
    });
    OnCommand(ID_EDIT_PASTE, [this] {
        if (QLineEdit* e = FocusEdit())
            e->paste();
    });
    OnUpdateCommandUI(ID_EDIT_CUT, [this](CCmdUI& ui) {
        QLineEdit* e = FocusEdit();
        ui.Enable(e && e->hasSelectedText());
    });
    OnUpdateCommandUI(ID_EDIT_COPY, [this](CCmdUI& ui) {
        QLineEdit* e = FocusEdit();
        ui.Enable(e && e->hasSelectedText());
    });
    OnUpdateCommandUI(ID_EDIT_PASTE, [this](CCmdUI& ui) {
        QLineEdit* e = FocusEdit();
        const QMimeData* mime = QApplication::clipboard()->mimeData();
        ui.Enable(e && !e->isReadOnly() && mime && mime->hasText());
    });
}

// The focus widget belongs to the whole application, so it must also lie inside this form. The
// result is null for an edit control that is not a QLineEdit, and the callers test for that.
QLineEdit* CLimitView::FocusEdit() const
{
    QWidget* focus = QApplication::focusWidget();
    if (!IsEditControl(focus) || !isAncestorOf(focus))
        return nullptr;
    return qobject_cast<QLineEdit*>(focus);
}

// Null when the view has no document or one of another type.
CTarvoDoc* CLimitView::Document() const
{
    return dynamic_cast<CTarvoDoc*>(GetDocument());
}

// Before OnInitialUpdate has set m_pLimits the document is asked directly, and without a document
// the default limits serve. m_pLimits is an address and not a copy, so it must not be used after
// the limits it points to are gone.
const LineLimits& CLimitView::Limits() const
{
    static const LineLimits none;
    if (m_pLimits)
        return *m_pLimits;
    if (const CTarvoDoc* doc = Document())
        return doc->Context().Limits();
    return none;
}

// Finds the field at any depth below the view. The exchange uses the result without a test, so
// each id in kFloatEdits and kIntEdits must belong to a field made in BuildControls.
QLineEdit* CLimitView::Edit(int id) const
{
    return findChild<QLineEdit*>(QString::number(id));
}

void CLimitView::PostFilterChanged()
{
    // A counter and not a flag, because quiet sections nest: OnInitialUpdate raises it and
    // FillIonisationLists raises it again, and the inner one must not end the outer.
    if (m_nQuiet > 0)
        return;
    if (CFrameWnd* frame = GetParentFrame())
        if (QWidget* w = frame->GetFrameWidget())
            PostProgramMessage(w, UM_FILTERCHANGED);
}

// --- initial update ---

void CLimitView::OnInitialUpdate()
{
    CTarvoDoc* doc = Document();
    if (!doc)
        return;
    ++m_nQuiet;
    const LineLimits& l = doc->Context().Limits();
    // The two tables can reach different stages, so the lists follow the table the result was
    // taken from.
    const int highest = doc->ResultByWavelengths() ? l.ionisationMaxWaves : l.ionisationMaxLines;
    FillIonisationLists(highest);
    // Clamped as in FillIonisationLists, so that the index always has an entry: a limit of 20
    // becomes 15, the entry "XV". An index beyond the list would leave the box with no selection.
    m_fields.m_nIonisationMax = std::clamp(highest, 0, kMaxStage);
    m_fields.m_nIonisationMin = 0;
    FillSourceList();
    m_pLimits = &l;
    // Both branches come after the lists are filled, because they choose positions in them. The
    // values reach the edits and lists with the UpdateData(false) that follows.
    if (doc->IsNewFilter())
        SetInitialValues();
    else
        doc->UpdateViewsFromDoc();
    UpdateData(false);
    ApplyTableChoiceToControls();
    --m_nQuiet;
}

// The criteria keep a source as its position in this list. The two fixed entries take 0 and 1, so
// the first record in the order of Name is 2; adding a fixed entry or changing the order would
// make a kept position mean another source.
void CLimitView::FillSourceList()
{
    m_pSource->clear();
    m_pSource->addItem(LoadResString(IDS_ALL_SOURCES));
    m_pSource->addItem(LoadResString(IDS_SOURCE_NOT_SET));
    const CTarvoDoc* doc = Document();
    CDaoDatabase* db = doc ? doc->LinesDatabase() : nullptr;
    // Without an open database the two fixed entries remain, and the list can still be used.
    if (!db || !db->IsOpen())
        return;
    // A damaged table leaves the list with what it could read.
    try {
        CDaoRecordset rs(db);
        rs.Open(dbOpenDynaset, QStringLiteral("SELECT Name, Description FROM Source ORDER BY Name"));
        for (; !rs.IsEOF(); rs.MoveNext())
            m_pSource->addItem(rs.GetFieldValue(0).toString() + QStringLiteral(" - ") + rs.GetFieldValue(1).toString());
    } catch (const CDaoException& e) {
        TarvoMessageBox(e.GetDescription(), QString(), MB_ICONEXCLAMATION, this);
    }
    // The open list shows whole entries, however narrow the box.
    m_pSource->view()->setMinimumWidth(m_pSource->view()->sizeHintForColumn(0) + 24);
}

// Refilling loses the selection in both lists, so the caller has to set it again, as
// UpdateData(false) does. A limit of 3 gives four entries; a negative one gives just "0".
void CLimitView::FillIonisationLists(int highest)
{
    highest = std::clamp(highest, 0, kMaxStage);
    ++m_nQuiet;
    for (QComboBox* list : {m_pIonisationMin, m_pIonisationMax}) {
        list->clear();
        for (int stage = 0; stage <= highest; ++stage)
            list->addItem(QString::fromLatin1(kStageLabels[stage]));
    }
    --m_nQuiet;
}

void CLimitView::SetInitialValues()
{
    // Puts the values into m_fields and the buttons but not into the edits and lists, which change
    // with the caller's UpdateData(false).
    const LineLimits& l = Limits();
    FillIonisationLists(l.ionisationMaxWaves);
    SetFields(CTarvoDoc::InitialCriteria(l));
    // The fields are in angstroms now, and so is the document.
    if (CTarvoDoc* doc = Document())
        doc->Criteria().m_bNanometres = false;
}

void CLimitView::ResetToInitialValues()
{
    SetInitialValues();
    UpdateData(false);
    ApplyTableChoiceToControls();
    ApplyExtensionToControls();
    // The radios, the check box and the lists send nothing when code sets them, so a reset that
    // altered no text would pass unnoticed without this call.
    PostFilterChanged();
}

// --- the document's criteria ---

FilterCriteria CLimitView::FormCriteria() const
{
    // The flags in m_fields date from the last SetFields, since a click does not write to them.
    // They are therefore replaced by the state of the buttons, while the numbers are those of the
    // last read.
    FilterCriteria c = m_fields;
    c.m_bByWavelengths = m_pByWavelengths->isChecked();
    c.m_bLinesExtension = m_pLinesExtension->isChecked();
    c.m_bOverlapping = m_pOverlapping->isChecked();
    c.m_bNanometres = m_pNanometres->isChecked();
    return c;
}

void CLimitView::SetFields(const FilterCriteria& c)
{
    // Of each pair the radio that applies is checked and its group clears the other; unchecking
    // the active radio of an exclusive group would have no effect.
    m_fields = c;
    (c.m_bByWavelengths ? m_pByWavelengths : m_pByElements)->setChecked(true);
    m_pLinesExtension->setChecked(c.m_bLinesExtension);
    (c.m_bOverlapping ? m_pOverlapping : m_pNonoverlapping)->setChecked(true);
    (c.m_bNanometres ? m_pNanometres : m_pAngstroms)->setChecked(true);
    // Has to agree with the radio just set. If it still said angstroms while nanometres are shown,
    // a click on Angstroms would be taken for no change and the values would not be converted.
    m_bNanometresShown = c.m_bNanometres;
}

bool CLimitView::ReadCriteria(FilterCriteria& criteria)
{
    // The caller's criteria are written only after every field was read and the ranges hold; on
    // false they are as they were.
    UpdateData(true);
    if (m_bInvalid)
        return false;
    criteria = FormCriteria();
    return true;
}

FilterCriteria CLimitView::ReadShownCriteria()
{
    // A field whose text cannot be read counts with its last value, so this gives criteria even
    // while the user is in the middle of typing.
    ReadFieldsQuietly();
    return FormCriteria();
}

void CLimitView::ShowCriteria(const FilterCriteria& criteria)
{
    ++m_nQuiet;
    // With this off, an UpdateData(true) reached during the update reads the fields without
    // checking their ranges, which may be half old and half new. The stage lists are not refilled
    // here, so they must already reach the stages in the criteria.
    m_bValidate = false;
    SetFields(criteria);
    ApplyTableChoiceToControls();
    UpdateData(false);
    m_bValidate = true;
    --m_nQuiet;
}

QString CLimitView::GetSourceItemText(int index) const
{
    return index >= 0 && index < m_pSource->count() ? m_pSource->itemText(index) : QString();
}

QString CLimitView::GetControlText(int id) const
{
    // An unknown id finds no widget, fails every cast and gives an empty text.
    QWidget* w = findChild<QWidget*>(QString::number(id));
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    return QString();
}

// --- the exchange ---

void CLimitView::UpdateData(bool save)
{
    // The order is that of kFloatEdits and kIntEdits, since the loops below pair field and edit by
    // index.
    float* floats[] = {&m_fields.m_fDelta, &m_fields.m_fExcitationMax, &m_fields.m_fExcitationMin, &m_fields.m_fWaveMax,
                       &m_fields.m_fWaveMin};
    int* ints[] = {&m_fields.m_nArcMin, &m_fields.m_nArcMax, &m_fields.m_nSparkMax, &m_fields.m_nSparkMin};
    if (!save) {
        m_pSource->setCurrentIndex(m_fields.m_nSource);
        m_pIonisationMax->setCurrentIndex(m_fields.m_nIonisationMax);
        m_pIonisationMin->setCurrentIndex(m_fields.m_nIonisationMin);
        for (size_t i = 0; i < std::size(kFloatEdits); ++i) {
            QLineEdit* e = Edit(kFloatEdits[i]);
            // A shown value may be longer than what the user may type.
            e->setMaxLength(32767);
            DDX_Text(false, e, *floats[i]);
            // Wavelength bounds keep every digit they have: in six significant
            // digits a bound above 100000 would move and leave out the lines at
            // the end of the table. The shortest text that reads back as the
            // same value shows it.
            if (kFloatEdits[i] == IDC_WAVE_MIN || kFloatEdits[i] == IDC_WAVE_MAX) {
                // to_chars writes no closing zero, so the length is taken from result.ptr. For
                // 123456.7 it gives all seven digits, where six would show 123457.
                char buffer[32];
                const auto result = std::to_chars(buffer, buffer + sizeof buffer, *floats[i]);
                const QString text = QString::fromLatin1(buffer, result.ptr - buffer);
                // Setting a text moves the cursor to the end and clears the selection and the undo
                // history, so an equal text is left alone.
                if (e->text() != text)
                    e->setText(text);
            }
            // setMaxLength cuts a text that is longer than the limit, so the limit follows what is
            // shown: 10 for a text of 7 characters, 12 for one of 12.
            e->setMaxLength(std::max(kEditLength, static_cast<int>(e->text().size())));
        }
        for (size_t i = 0; i < std::size(kIntEdits); ++i) {
            QLineEdit* e = Edit(kIntEdits[i]);
            // The lower spark intensity has had the wide limit since BuildControls and keeps it.
            if (kIntEdits[i] != IDC_SPARK_MIN)
                e->setMaxLength(32767);
            DDX_Text(false, e, *ints[i]);
            if (kIntEdits[i] != IDC_SPARK_MIN)
                e->setMaxLength(std::max(kEditLength, static_cast<int>(e->text().size())));
        }
        return;
    }
    // Only a read sets this flag. It starts clean each time, so an earlier failure does not stick
    // once the user has corrected the field.
    m_bInvalid = false;
    m_fields.m_nSource = m_pSource->currentIndex();
    m_fields.m_nIonisationMax = m_pIonisationMax->currentIndex();
    m_fields.m_nIonisationMin = m_pIonisationMin->currentIndex();
    // A grey field is not used by the search and cannot take the focus: a
    // text in it that is not a number gives way to the field's last value.
    for (size_t i = 0; i < std::size(kFloatEdits); ++i) {
        QLineEdit* e = Edit(kFloatEdits[i]);
        double d = 0;
        if (!e->isEnabled() && !ParseRealField(e->text(), d)) {
            DDX_Text(false, e, *floats[i]);
            continue;
        }
        // The first field that fails ends the read. Fields before it already hold their new values
        // and those after it their old ones, so m_fields is mixed until the next complete read.
        if (!DDX_Text(true, e, *floats[i])) {
            m_bInvalid = true;
            return;
        }
    }
    for (size_t i = 0; i < std::size(kIntEdits); ++i) {
        QLineEdit* e = Edit(kIntEdits[i]);
        int n = 0;
        if (!e->isEnabled() && !ParseIntField(e->text(), n)) {
            DDX_Text(false, e, *ints[i]);
            continue;
        }
        if (!DDX_Text(true, e, *ints[i])) {
            m_bInvalid = true;
            return;
        }
    }
    // The ranges come last because the bounds of one field depend on the value of its partner, and
    // both must be read by then.
    if (m_bValidate && !ValidateRanges())
        m_bInvalid = true;
}

void CLimitView::ReadFieldsQuietly()
{
    // Unlike UpdateData(true), this leaves m_bInvalid alone, checks no range and goes on past a
    // field that cannot be read.
    m_fields.m_nSource = m_pSource->currentIndex();
    m_fields.m_nIonisationMax = m_pIonisationMax->currentIndex();
    m_fields.m_nIonisationMin = m_pIonisationMin->currentIndex();
    float* floats[] = {&m_fields.m_fDelta, &m_fields.m_fExcitationMax, &m_fields.m_fExcitationMin, &m_fields.m_fWaveMax,
                       &m_fields.m_fWaveMin};
    int* ints[] = {&m_fields.m_nArcMin, &m_fields.m_nArcMax, &m_fields.m_nSparkMax, &m_fields.m_nSparkMin};
    for (size_t i = 0; i < std::size(kFloatEdits); ++i) {
        double d = 0;
        if (ParseRealField(Edit(kFloatEdits[i])->text(), d))
            *floats[i] = static_cast<float>(d);
    }
    for (size_t i = 0; i < std::size(kIntEdits); ++i) {
        int n = 0;
        if (ParseIntField(Edit(kIntEdits[i])->text(), n))
            *ints[i] = n;
    }
}

// Checks the numbers in m_fields, so it must follow a read of the controls. The first range that
// fails ends the check. Fields that the chosen table or the extension box leaves grey are passed
// over, so an old value in them does not hold up a search.
bool CLimitView::ValidateRanges()
{
    const CTarvoDoc* doc = Document();
    const float factor = doc ? doc->UnitFactor() : 1.0f;
    const LineLimits& l = Limits();

    if (m_pLinesExtension->isChecked()) {
        // From 0.001 A, finer than a spectrometer's resolution, to 5.1 A. The
        // bounds are the floats of their texts in the shown unit, so that the
        // message gives them as the user types them and a typed bound passes.
        const bool nanometres = factor < 0.5f;
        const float lo = nanometres ? 0.0001f : 0.001f;
        const float hi = nanometres ? 0.51f : 5.1f;
        if (!DDV_MinMaxFloat(true, Edit(IDC_DELTA), m_fields.m_fDelta, lo, hi))
            return false;
    }

    // Together with the next test this also covers a list without a selection, whose index is -1.
    // A minimum of 0 with a maximum of -1 fails here, and -1 with -1 fails below, so past both
    // tests the two are real stages in order.
    if (m_fields.m_nIonisationMin > m_fields.m_nIonisationMax) {
        AfxMessageBox(IDS_INVALID_IONISATION_LIMIT, MB_ICONWARNING);
        return false;
    }
    if (m_fields.m_nIonisationMin < 0) {
        AfxMessageBox(
            FormatResString(IDS_INTEGER_RANGE, QStringLiteral("0"), QString::number(m_fields.m_nIonisationMax)),
            MB_ICONEXCLAMATION);
        m_pIonisationMin->setFocus(Qt::OtherFocusReason);
        return false;
    }

    // A bound is narrowed to the partner field's value only when that value
    // lies within the database's range.
    auto narrowedHigh = [](float partner, float lo, float hi) { return lo <= partner && partner <= hi ? partner : hi; };
    // With a range of 2000 to 8000 and a maximum of 5000, the minimum may go up to 5000. With a
    // maximum of 9000, outside the range, the minimum may go up to 8000, and it is the maximum
    // that fails in its own check instead of a correct minimum.
    auto narrowedLow = [](float partner, float lo, float hi) { return lo <= partner && partner <= hi ? partner : lo; };
    // Taken from the radio, because the read before this does not refresh the table flag in
    // m_fields.
    const bool byWavelengths = m_pByWavelengths->isChecked();
    // The limits are brought into the unit the fields are shown in: with a factor of 0.1 a bound
    // of 2000 is compared as 200. The excitation limits below take no factor, as they are not
    // wavelengths.
    const float waveLo = (byWavelengths ? l.waveMinWaves : l.waveMinLines) * factor;
    const float waveHi = (byWavelengths ? l.waveMaxWaves : l.waveMaxLines) * factor;
    if (!DDV_MinMaxFloat(true, Edit(IDC_WAVE_MIN), m_fields.m_fWaveMin, waveLo,
                         narrowedHigh(m_fields.m_fWaveMax, waveLo, waveHi)))
        return false;
    if (!DDV_MinMaxFloat(true, Edit(IDC_WAVE_MAX), m_fields.m_fWaveMax,
                         narrowedLow(m_fields.m_fWaveMin, waveLo, waveHi), waveHi))
        return false;

    // Arc and spark intensities go with the wavelengths table and excitation energies with the
    // elements table, the same division as in ApplyTableChoiceToControls.
    if (byWavelengths) {
        auto intHigh = [](int partner, int lo, int hi) { return lo <= partner && partner <= hi ? partner : hi; };
        auto intLow = [](int partner, int lo, int hi) { return lo <= partner && partner <= hi ? partner : lo; };
        if (!DDV_MinMaxInt(true, Edit(IDC_ARC_MIN), m_fields.m_nArcMin, l.arcMin,
                           intHigh(m_fields.m_nArcMax, l.arcMin, l.arcMax)))
            return false;
        if (!DDV_MinMaxInt(true, Edit(IDC_ARC_MAX), m_fields.m_nArcMax, intLow(m_fields.m_nArcMin, l.arcMin, l.arcMax),
                           l.arcMax))
            return false;
        if (!DDV_MinMaxInt(true, Edit(IDC_SPARK_MIN), m_fields.m_nSparkMin, l.sparkMin,
                           intHigh(m_fields.m_nSparkMax, l.sparkMin, l.sparkMax)))
            return false;
        if (!DDV_MinMaxInt(true, Edit(IDC_SPARK_MAX), m_fields.m_nSparkMax,
                           intLow(m_fields.m_nSparkMin, l.sparkMin, l.sparkMax), l.sparkMax))
            return false;
        return true;
    }
    if (!DDV_MinMaxFloat(true, Edit(IDC_EXCITATION_MIN), m_fields.m_fExcitationMin, l.excitationMin,
                         narrowedHigh(m_fields.m_fExcitationMax, l.excitationMin, l.excitationMax)))
        return false;
    return DDV_MinMaxFloat(true, Edit(IDC_EXCITATION_MAX), m_fields.m_fExcitationMax,
                           narrowedLow(m_fields.m_fExcitationMin, l.excitationMin, l.excitationMax), l.excitationMax);
}

// --- enabling ---

void CLimitView::ApplyTableChoiceToControls()
{
    // The ids are looked up without a test for null, so an id added to these lists needs a control
    // with that name. The extension's controls do not depend on the table, but are brought up to
    // date here so that one call settles the whole form.
    const bool byElements = m_pByElements->isChecked();
    for (int id : {IDC_SOURCE, IDC_SOURCE_LABEL, IDC_EXCITATION_MIN, IDC_EXCITATION_MAX, IDC_EXCITATION_LABEL})
        findChild<QWidget*>(QString::number(id))->setEnabled(byElements);
    for (int id : {IDC_ARC_MIN, IDC_ARC_MAX, IDC_ARC_LABEL, IDC_SPARK_MIN, IDC_SPARK_MAX, IDC_SPARK_LABEL})
        findChild<QWidget*>(QString::number(id))->setEnabled(!byElements);
    ApplyExtensionToControls();
}

void CLimitView::ApplyExtensionToControls()
{
    const bool on = m_pLinesExtension->isChecked();
    for (int id : {IDC_DELTA, IDC_DELTA_LABEL, IDC_OVERLAPPING, IDC_NONOVERLAPPING})
        findChild<QWidget*>(QString::number(id))->setEnabled(on);
}

// --- the user's clicks ---

void CLimitView::OnLinesExtension()
{
    // Done before the frame is told, because UpdateData(true) treats a grey Delta differently: an
    // unreadable text in it is replaced and does not stop the read.
    ApplyExtensionToControls();
    PostFilterChanged();
}

// A click on the radio that is already on returns without posting, so an unchanged choice does not
// count as a new filter. By the time of the click the radio has already moved, so the old state
// has to come from elsewhere: m_bNanometresShown for the unit, the document's criteria for the
// table.
void CLimitView::OnCriteriaRadio(int id)
{
    CTarvoDoc* doc = Document();
    switch (id) {
    case IDC_NANOMETRES:
        if (m_bNanometresShown)
            return;
        // Set before the document is called, so that if the document shows criteria during the
        // call, the unit set by SetFields is the one that stays.
        m_bNanometresShown = true;
        // The factor takes angstroms to nanometres, 5000 A being 500 nm; the way back below uses
        // 10.
        if (doc)
            doc->OnUnitSwitched(0.1f, true);
        break;
    case IDC_ANGSTROMS:
        if (!m_bNanometresShown)
            return;
        m_bNanometresShown = false;
        if (doc)
            doc->OnUnitSwitched(10.0f, false);
        break;
    case IDC_BY_ELEMENTS:
        // Without a document a table click ends here, whereas a unit click still goes on to the
        // post.
        if (!doc || !doc->Criteria().m_bByWavelengths)
            return;
        doc->OnTableSwitched(false);
        ApplyTableChoiceToControls();
        break;
    case IDC_BY_WAVELENGTHS:
        if (!doc || doc->Criteria().m_bByWavelengths)
            return;
        doc->OnTableSwitched(true);
        ApplyTableChoiceToControls();
        break;
    default:
        // The overlap radios: every click is a change.
        break;
    }
    PostFilterChanged();
}

// --- window ---

void CLimitView::OnUpdate(CView*, qintptr, QObject*) {}

void CLimitView::OnActivateView(bool, CView*, CView*)
{
    // The outline tells the active pane from the others, so gaining and losing the activation both
    // need a repaint.
    update();
}

void CLimitView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The outline follows the pane's edge, which has just moved, so the whole pane is painted
    // again and not just the part that was uncovered.
    update();
}

void CLimitView::paintEvent(QPaintEvent*)
{
    // Shows in the 2-pixel margin left by BuildControls; the scroll area covers the rest of the
    // pane.
    DrawPaneOutline(*this, *this);
}
