#include "window/vovadi.h"

#include "calc/recalculation.h"
#include "choice/stepping.h"
#include "toolkit/edit.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/spin_button.h"
#include "toolkit/string_grid.h"
#include "toolkit/tabbed_notebook.h"

VOvadi::VOvadi(QWidget *parent) : TForm(parent)
{
    defineControls();
    bindEvents();
    raiseCreate();
}

std::array<TEdit *, calc::SizeCount> VOvadi::sizeBoxes() const
{
    return {Edit3, Edit4, Edit5, Edit6, Edit7};
}

// Events are bound here once, for the window's whole life.
void VOvadi::bindEvents()
{
    connect(this, &TForm::OnCreate, this, &VOvadi::FormCreate);
    connect(this, &TForm::OnClick, this, &VOvadi::Edit1Change);
    connect(Edit1, &TEdit::OnChange, this, &VOvadi::Edit1Change);
    connect(SpinButton1, &TSpinButton::OnDownClick, this, &VOvadi::INC_Channel);
    connect(SpinButton1, &TSpinButton::OnUpClick, this, &VOvadi::DEC_Channel);
    connect(TabbedNotebook1, &TTabbedNotebook::OnClick, this, &VOvadi::Edit1Change);
    connect(TabbedNotebook1, &TTabbedNotebook::OnEnter, this, &VOvadi::Edit1Change);
    connect(TabbedNotebook1, &TTabbedNotebook::OnExit, this, &VOvadi::Edit1Change);
}

void VOvadi::FormCreate(QObject *)
{
    Edit8->setText(QStringLiteral("TV-ch 01"));
}

void VOvadi::Edit1Change(QObject *)
{
    const calc::Recalculation r = calc::recalculate(
        Edit1->text().toStdString(), TabbedNotebook1->activePage().toStdString(), AntennaRow);
    CurrentChannel = r.CurrentChannel;
    Frequency = r.Frequency;
    WaveLength = r.WaveLength;
    AntennaRow = r.AntennaRow;
    Dimensions = r.Dimensions;
    FrequencyText = r.FrequencyText;
    DimensionTexts = r.DimensionTexts;

    Edit8->setText(QString::fromStdString(r.ChannelName));
    Edit2->setText(QString::fromStdString(FrequencyText));
    const auto boxes = sizeBoxes();
    for (int i = 0; i < calc::SizeCount; ++i) {
        boxes[i]->setText(QString::fromStdString(calc::sizeBoxText(r, i)));
        boxes[i]->setVisible(r.SizeVisible[i]);
    }
    emit Recalculated();
}

void VOvadi::SET_Channel(int P)
{
    CurrentChannel = P;
    Edit1->setText(QString::fromStdString(choice::positionText(P)));
}

void VOvadi::INC_Channel(QObject *) { SET_Channel(choice::nextPosition(CurrentChannel)); }

void VOvadi::DEC_Channel(QObject *) { SET_Channel(choice::previousPosition(CurrentChannel)); }
