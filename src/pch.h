#pragma once
// Precompiled for every target: the Qt headers nearly every file includes.
#include <QtCore>
#include <QtSql>
#include <QtGui>
#include <QtWidgets>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
