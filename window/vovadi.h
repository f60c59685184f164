#pragma once
// The program's one window, Zizoz: a channel stepper and the channel's name and frequency on the
// left, the sizes A–E below them, and a notebook with a drawing for each antenna design and a page
// for marking the channels received at the site. The handlers read controls, ask calc/ and
// choice/ for the answer, and write controls.

#include "calc/antenna.h"
#include "toolkit/form.h"
#include "toolkit/string_grid.h"

#include <array>
#include <optional>
#include <string>

class TEdit;
class TImage;
class TLabel;
class TSpinButton;
class TTabbedNotebook;

class VOvadi : public TForm {
    Q_OBJECT

public:
    explicit VOvadi(QWidget *parent = nullptr);

    // Controls, in the order of their creation.
    TLabel *Label2 = nullptr;
    TLabel *Label1 = nullptr;
    TLabel *Label3 = nullptr;
    TLabel *Label4 = nullptr;
    TLabel *Label5 = nullptr;
    TLabel *Label6 = nullptr;
    TLabel *Label7 = nullptr;
    TEdit *Edit1 = nullptr;
    TEdit *Edit2 = nullptr;
    TSpinButton *SpinButton1 = nullptr;
    TEdit *Edit3 = nullptr;
    TEdit *Edit4 = nullptr;
    TEdit *Edit5 = nullptr;
    TEdit *Edit6 = nullptr;
    TEdit *Edit7 = nullptr;
    TTabbedNotebook *TabbedNotebook1 = nullptr;
    TEdit *Edit8 = nullptr;
    TImage *cuad_3 = nullptr;
    TImage *Image1 = nullptr;
    TImage *Image2 = nullptr;
    TImage *Image3 = nullptr;
    TLabel *Label8 = nullptr;
    TLabel *Label9 = nullptr;
    TLabel *Label10 = nullptr;
    TLabel *Label11 = nullptr;
    TLabel *Label12 = nullptr;
    TStringGrid *StringGrid1 = nullptr;
    TStringGrid *StringGrid2 = nullptr;

    // The window's state; one window lives for the whole run.
    int CurrentChannel = 0;
    double Frequency = 0;
    double WaveLength = 0;
    int AntennaRow = 0;
    calc::Sizes Dimensions{};
    std::string FrequencyText;
    std::array<std::string, calc::SizeCount> DimensionTexts;
    int VhfSum = 0;
    int VhfCount = 0;
    int VhfMean = 0;
    int UhfSum = 0;
    int UhfCount = 0;
    int UhfMean = 0;

    // Handlers.
    void FormCreate(QObject *Sender);
    void Edit1Change(QObject *Sender);
    void INC_Channel(QObject *Sender);
    void DEC_Channel(QObject *Sender);
    void SET_Channel(int P);
    void StringGrid1SelectCell(QObject *Sender, int ACol, int ARow, bool &CanSelect);
    void StringGrid2SelectCell(QObject *Sender, int ACol, int ARow, bool &CanSelect);
    void StringGrid1DrawCell(QObject *Sender, int ACol, int ARow, const QRect &Rect,
                             TGridDrawState State);
    void StringGrid2DrawCell(QObject *Sender, int ACol, int ARow, const QRect &Rect,
                             TGridDrawState State);
    void Label10DblClick(QObject *Sender);
    void Label11DblClick(QObject *Sender);

    std::array<TEdit *, calc::SizeCount> sizeBoxes() const;

signals:
    // After every recalculation pass.
    void Recalculated();

private:
    void defineControls();
    void bindEvents();
    static void drawMarkCell(TStringGrid *grid, int ACol, int ARow, const QRect &Rect,
                             TGridDrawState State);
    // A channel cell is told as its channel number, ticked while marked; header cells as shown.
    static std::optional<TCellAccessibility> markCellAccessibility(const TStringGrid *grid, int ACol,
                                                                   int ARow, int channel);
};
