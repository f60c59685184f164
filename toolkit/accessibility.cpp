#include "toolkit/accessibility.h"

#include "toolkit/spin_button.h"
#include "toolkit/string_grid.h"
#include "toolkit/tabbed_notebook.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace {

// Parts of a control that are no widgets of their own: an arrow, a tab, a cell. Qt's cache owns
// them once registered; the control's interface keeps their ids and deletes them with itself.
class PartInterface : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    PartInterface(QWidget *control, int index) : control_(control), index_(index) {}

    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return control_ ? control_->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(control_.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &actionName) override
    {
        if (isValid() && actionName == pressAction())
            press();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    int index() const { return index_; }

protected:
    virtual void press() = 0;

    // What every part takes over from its control.
    QAccessible::State controlState() const
    {
        QAccessible::State state;
        if (!control_ || !control_->isVisible())
            state.invisible = true;
        if (!control_ || !control_->isEnabled())
            state.disabled = true;
        return state;
    }

    QRect globalRect(const QRect &local) const
    {
        if (!control_)
            return {};
        return QRect(control_->mapToGlobal(local.topLeft()), local.size());
    }

    QPointer<QWidget> control_;
    int index_;
};

// A control's interface that lists parts as its children, created as they are asked for.
class PartsOwner
{
public:
    ~PartsOwner() { clearParts(); }

protected:
    template <typename Make>
    QAccessibleInterface *part(int index, Make make) const
    {
        if (const QAccessible::Id id = parts_.value(index))
            return QAccessible::accessibleInterface(id);
        QAccessibleInterface *created = make();
        parts_.insert(index, QAccessible::registerAccessibleInterface(created));
        return created;
    }

    int indexOfPart(const QAccessibleInterface *candidate) const
    {
        for (auto it = parts_.cbegin(); it != parts_.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == candidate)
                return it.key();
        return -1;
    }

    void clearParts() const
    {
        for (const QAccessible::Id id : std::as_const(parts_))
            QAccessible::deleteAccessibleInterface(id);
        parts_.clear();
    }

private:
    mutable QHash<int, QAccessible::Id> parts_;
};

// --- The stepper: two push buttons, upper and lower.

class ArrowInterface : public PartInterface
{
public:
    using PartInterface::PartInterface;

    bool isValid() const override { return control_ && (index_ == 0 || index_ == 1); }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        return index_ == 0 ? stepper()->upAccessibleName() : stepper()->downAccessibleName();
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        return globalRect(index_ == 0 ? stepper()->upArrowRect() : stepper()->downArrowRect());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State state = controlState();
        if (isValid())
            state.pressed = index_ == 0 ? stepper()->upPushed() : stepper()->downPushed();
        return state;
    }

protected:
    void press() override
    {
        if (index_ == 0)
            stepper()->clickUp();
        else
            stepper()->clickDown();
    }

private:
    TSpinButton *stepper() const { return static_cast<TSpinButton *>(control_.data()); }
};

class SpinButtonInterface : public QAccessibleWidget, private PartsOwner
{
public:
    explicit SpinButtonInterface(TSpinButton *stepper) : QAccessibleWidget(stepper, QAccessible::SpinBox) {}

    int childCount() const override { return 2; }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= 2)
            return nullptr;
        return part(index, [&] { return new ArrowInterface(widget(), index); });
    }
    int indexOfChild(const QAccessibleInterface *child) const override { return indexOfPart(child); }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (child(i)->rect().contains(x, y))
                return child(i);
        return nullptr;
    }
};

// --- The notebook: a list of page tabs, each holding its page.

class TabInterface : public PartInterface
{
public:
    using PartInterface::PartInterface;

    bool isValid() const override { return control_ && index_ < notebook()->pageCount(); }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 && isValid() ? QAccessible::queryAccessibleInterface(notebook()->page(index_))
                                       : nullptr;
    }
    int childCount() const override { return isValid() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && isValid() && child->object() == notebook()->page(index_) ? 0 : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        QAccessibleInterface *page = child(0);
        return page && page->rect().contains(x, y) ? page : nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        return notebook()->page(index_)->caption();
    }
    QRect rect() const override { return isValid() ? globalRect(notebook()->tabRect(index_)) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State state = controlState();
        state.selectable = true;
        state.focusable = true;
        if (isValid() && notebook()->pageIndex() == index_) {
            state.selected = true;
            state.focused = notebook()->hasFocus();
        }
        return state;
    }

protected:
    void press() override { notebook()->pressTab(index_); }

private:
    TTabbedNotebook *notebook() const { return static_cast<TTabbedNotebook *>(control_.data()); }
};

class NotebookInterface : public QAccessibleWidget, private PartsOwner
{
public:
    explicit NotebookInterface(TTabbedNotebook *notebook)
        : QAccessibleWidget(notebook, QAccessible::PageTabList)
    {
    }

    int childCount() const override { return notebook()->pageCount(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        return part(index, [&] { return new TabInterface(widget(), index); });
    }
    int indexOfChild(const QAccessibleInterface *child) const override { return indexOfPart(child); }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (child(i)->rect().contains(x, y))
                return child(i);
        // The active page's area belongs to the active tab.
        QAccessibleInterface *active = child(notebook()->pageIndex());
        return active && active->childAt(x, y) ? active : nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        return notebook()->hasFocus() ? child(notebook()->pageIndex()) : nullptr;
    }

private:
    TTabbedNotebook *notebook() const { return static_cast<TTabbedNotebook *>(widget()); }
};

// A page is announced under its tab, not beside the tabs.
class PageInterface : public QAccessibleWidget
{
public:
    explicit PageInterface(TTabPage *page) : QAccessibleWidget(page, QAccessible::Pane) {}

    QAccessibleInterface *parent() const override
    {
        auto *notebook = qobject_cast<TTabbedNotebook *>(widget()->parentWidget());
        QAccessibleInterface *notebookInterface = QAccessible::queryAccessibleInterface(notebook);
        if (!notebookInterface)
            return QAccessibleWidget::parent();
        return notebookInterface->child(notebook->indexOfPage(static_cast<TTabPage *>(widget())));
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<TTabPage *>(widget())->caption();
        return QAccessibleWidget::text(t);
    }
};

// --- The grid: a table of cells, header cells first in their rows and columns.

class CellInterface : public PartInterface, public QAccessibleTableCellInterface
{
public:
    CellInterface(TStringGrid *grid, int index, int columns)
        : PartInterface(grid, index), col_(index % columns), row_(index / columns)
    {
    }

    bool isValid() const override
    {
        return control_ && col_ < grid()->ColCount() && row_ < grid()->RowCount();
    }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        return grid()->cellAccessibility(col_, row_).name;
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        return globalRect(grid()->cellWidgetRect(col_, row_));
    }
    QAccessible::Role role() const override
    {
        if (isValid() && row_ < grid()->FixedRows())
            return QAccessible::ColumnHeader;
        if (isValid() && col_ < grid()->FixedCols())
            return QAccessible::RowHeader;
        return QAccessible::Cell;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = controlState();
        if (!isValid() || isHeader())
            return state;
        const TCellAccessibility described = grid()->cellAccessibility(col_, row_);
        state.checkable = described.checkable;
        state.checked = described.checked;
        state.selectable = true;
        state.selected = isSelected();
        state.focusable = true;
        state.focused = grid()->hasFocus() && grid()->Col() == col_ && grid()->Row() == row_;
        return state;
    }

    // A checkable cell offers "toggle" beside "Press": Orca takes a table cell for a check box,
    // and reads its tick, only by an action of that name, spelt as AT-SPI toolkits spell it
    // (Qt's toggleAction() is "Toggle", which Orca does not match). Both act as a click does.
    QStringList actionNames() const override
    {
        if (!isValid() || isHeader())
            return {};
        QStringList names = PartInterface::actionNames();
        if (grid()->cellAccessibility(col_, row_).checkable)
            names.append(toggleAction());
        return names;
    }
    void doAction(const QString &actionName) override
    {
        if (actionName == toggleAction() && actionNames().contains(actionName))
            press();
        else
            PartInterface::doAction(actionName);
    }
    static QString toggleAction() { return QStringLiteral("toggle"); }

    bool isSelected() const override
    {
        return isValid() && !isHeader() && grid()->Selection().contains(col_, row_);
    }
    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        return headers(grid()->FixedRows(), [&](int r) { return r * grid()->ColCount() + col_; });
    }
    QList<QAccessibleInterface *> rowHeaderCells() const override
    {
        return headers(grid()->FixedCols(), [&](int c) { return row_ * grid()->ColCount() + c; });
    }
    int columnIndex() const override { return col_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        return PartInterface::interface_cast(type);
    }

protected:
    void press() override
    {
        if (!isHeader())
            grid()->pressCell(col_, row_);
    }

private:
    TStringGrid *grid() const { return static_cast<TStringGrid *>(control_.data()); }
    bool isHeader() const { return col_ < grid()->FixedCols() || row_ < grid()->FixedRows(); }

    template <typename IndexOf>
    QList<QAccessibleInterface *> headers(int count, IndexOf indexOf) const
    {
        QList<QAccessibleInterface *> cells;
        QAccessibleInterface *table = isValid() ? parent() : nullptr;
        if (!table || isHeader())
            return cells;
        for (int i = 0; i < count; ++i)
            if (QAccessibleInterface *cell = table->child(indexOf(i)))
                cells.append(cell);
        return cells;
    }

    int col_;
    int row_;
};

class GridInterface : public QAccessibleWidget, public QAccessibleTableInterface, private PartsOwner
{
public:
    explicit GridInterface(TStringGrid *grid) : QAccessibleWidget(grid, QAccessible::Table) {}

    int childCount() const override { return grid()->ColCount() * grid()->RowCount(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Cells are numbered by the shape they were made for; a new shape starts afresh.
        const QSize shape(grid()->ColCount(), grid()->RowCount());
        if (shape != shape_) {
            clearParts();
            shape_ = shape;
        }
        return part(index, [&] { return new CellInterface(grid(), index, shape.width()); });
    }
    int indexOfChild(const QAccessibleInterface *child) const override { return indexOfPart(child); }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint p = grid()->mapFromGlobal(QPoint(x, y)) - grid()->contentsRect().topLeft();
        for (int row = 0; row < grid()->RowCount(); ++row)
            for (int col = 0; col < grid()->ColCount(); ++col)
                if (grid()->CellRect(col, row).contains(p))
                    return cellAt(row, col);
        return nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        return grid()->hasFocus() ? cellAt(grid()->Row(), grid()->Col()) : nullptr;
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        if (row < 0 || row >= grid()->RowCount() || column < 0 || column >= grid()->ColCount())
            return nullptr;
        return child(row * grid()->ColCount() + column);
    }
    int selectedCellCount() const override { return int(selectedCells().size()); }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        const QRect s = grid()->Selection();
        for (int row = s.top(); row <= s.bottom(); ++row)
            for (int col = s.left(); col <= s.right(); ++col)
                if (QAccessibleInterface *cell = cellAt(row, col))
                    cells.append(cell);
        return cells;
    }
    QString columnDescription(int column) const override
    {
        return grid()->FixedRows() > 0 ? grid()->Cells(column, 0) : QString();
    }
    QString rowDescription(int row) const override
    {
        return grid()->FixedCols() > 0 ? grid()->Cells(0, row) : QString();
    }
    // Whole rows and columns are never selected: the selection is a range of cells.
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return grid()->ColCount(); }
    int rowCount() const override { return grid()->RowCount(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override { clearParts(); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

private:
    TStringGrid *grid() const { return static_cast<TStringGrid *>(widget()); }

    mutable QSize shape_;
};

QAccessibleInterface *toolkitInterface(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("TSpinButton"))
        return new SpinButtonInterface(static_cast<TSpinButton *>(object));
    if (className == QLatin1String("TTabbedNotebook"))
        return new NotebookInterface(static_cast<TTabbedNotebook *>(object));
    if (className == QLatin1String("TTabPage"))
        return new PageInterface(static_cast<TTabPage *>(object));
    if (className == QLatin1String("TStringGrid"))
        return new GridInterface(static_cast<TStringGrid *>(object));
    return nullptr;
}

// --- Announcements.
//
// A screen reader speaks a changed text only in the control that holds the focus, and only when
// it knows what caused the change; a text that the program writes into other boxes goes unsaid.
// What Orca does speak wherever the focus is: an object of the notification role that becomes
// showing (AT-SPI's state-changed:showing, which Qt sends for QAccessible::ObjectShow), said as
// its role and name ("notification TV-ch 02 59.25 МГц"). So a window's announcement is such an
// object: a plain QObject child of the window, with no widget, no place on the screen and no
// place among the window's accessible children, so that a review of the window's contents never
// meets it. Each announcement gives it a new name, told as a name change (which Orca does not
// speak for an object away from the focus) so that no reader keeps the old one, and then shows it.

class AnnouncementInterface : public QAccessibleObject
{
public:
    AnnouncementInterface(QObject *announcement, QWidget *window, const QString &text)
        : QAccessibleObject(announcement), window_(window), text_(text)
    {
    }

    QWindow *window() const override { return window_ ? window_->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(window_.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? text_ : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }
    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t == QAccessible::Name)
            text_ = text;
    }

private:
    QPointer<QWidget> window_;
    QString text_;
};

const char announcementName[] = "announcement";

// --- The caret of a box that the program writes.
//
// Writing a new text moves the caret of a line edit to the text's end, and Qt tells that move as
// AT-SPI's text-caret-moved. A screen reader takes a caret move in the box of the focus for the
// user's own and leaves its review of the screen (Orca's flat review) for the box, so that a
// click sent from the review, on the stepper, rewrites the focused box and ends the review: the
// next click would land on the box. Nothing of Qt's own keeps that one event back, so every
// event passes this handler, which drops the caret moves of the box being written and hands
// the rest on, to the handler before it or, where there is none, to Qt's own delivery to the
// screen reader (Qt calls a handler only while a screen reader listens). The text change itself
// is still told, and a reader learns the new caret with the next move the user makes; one that
// lands where the untold move started is taken by Orca for a repeat and goes unsaid.

QObject *writtenBox = nullptr;
QAccessible::UpdateHandler handlerBefore = nullptr;

void deliverUntoldProgramCarets(QAccessibleEvent *event)
{
    if (!accessibility::reachesAssistiveTechnology(*event))
        return;
    if (handlerBefore) {
        handlerBefore(event);
        return;
    }
    // Qt delivers to the platform's bridge only while no handler is installed.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(deliverUntoldProgramCarets);
}

void installCaretFilter()
{
    static const bool installed = [] {
        handlerBefore = QAccessible::installUpdateHandler(deliverUntoldProgramCarets);
        return true;
    }();
    Q_UNUSED(installed);
}

QAccessibleInterface *childOf(QWidget *control, int child)
{
    if (!QAccessible::isActive())
        return nullptr;
    QAccessibleInterface *owner = QAccessible::queryAccessibleInterface(control);
    return owner ? owner->child(child) : nullptr;
}

} // namespace

namespace accessibility {

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(toolkitInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

void notifyChild(QWidget *control, int child, QAccessible::Event event)
{
    if (QAccessibleInterface *part = childOf(control, child)) {
        QAccessibleEvent e(part, event);
        QAccessible::updateAccessibility(&e);
    }
}

void notifyChildState(QWidget *control, int child, QAccessible::State changed)
{
    if (QAccessibleInterface *part = childOf(control, child)) {
        QAccessibleStateChangeEvent e(part, changed);
        QAccessible::updateAccessibility(&e);
    }
}

void notifyFocusedPart(QWidget *control)
{
    if (!QAccessible::isActive())
        return;
    // Queued with the control as context: dropped if the control is gone before it runs.
    QMetaObject::invokeMethod(
        control,
        [control] {
            if (!control->hasFocus() || !QAccessible::isActive())
                return;
            QAccessibleInterface *owner = QAccessible::queryAccessibleInterface(control);
            if (QAccessibleInterface *part = owner ? owner->focusChild() : nullptr) {
                QAccessibleEvent e(part, QAccessible::Focus);
                QAccessible::updateAccessibility(&e);
            }
        },
        Qt::QueuedConnection);
}

void announce(QWidget *window, const QString &text)
{
    QAccessibleInterface *iface = lastAnnouncement(window);
    if (!iface) {
        auto *announcement = new QObject(window);
        announcement->setObjectName(QLatin1String(announcementName));
        iface = new AnnouncementInterface(announcement, window, text);
        QAccessible::registerAccessibleInterface(iface);
    } else {
        iface->setText(QAccessible::Name, text);
        QAccessibleEvent renamed(iface, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
    QAccessibleEvent shown(iface, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

QAccessibleInterface *lastAnnouncement(QWidget *window)
{
    QObject *announcement = window->findChild<QObject *>(QLatin1String(announcementName),
                                                          Qt::FindDirectChildrenOnly);
    return announcement ? QAccessible::queryAccessibleInterface(announcement) : nullptr;
}

bool reachesAssistiveTechnology(const QAccessibleEvent &event)
{
    return !(event.type() == QAccessible::TextCaretMoved && writtenBox
             && event.object() == writtenBox);
}

ProgramTextWrite::ProgramTextWrite(QObject *box) : previous_(writtenBox)
{
    installCaretFilter();
    writtenBox = box;
}

ProgramTextWrite::~ProgramTextWrite() { writtenBox = previous_; }

} // namespace accessibility
