// The headers of widget code: what core.h holds, and Qt Widgets.
#pragma once

#include "core.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
