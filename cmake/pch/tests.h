// The headers of the tests: what widgets.h holds, and Qt Test.
#pragma once

#include "widgets.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
