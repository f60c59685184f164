#pragma once
#include <QFrame>
class TStringGrid : public QFrame { public: explicit TStringGrid(QWidget *p = nullptr) : QFrame(p) { setFocusPolicy(Qt::StrongFocus); } };
