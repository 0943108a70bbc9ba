# Precompiled headers of what nearly every unit of a target reads. Measured with GCC 12, one unit
# each: a core unit went from 9.7 to 5.5 CPU-seconds, a widget test from 10.6 to 4.8 and a library
# test from 3.4 to 1.0, most of a unit's compile being the Qt and GoogleTest headers.
# The layers' own headers stay out: the widget layer's set holds no widget header, since the role
# check (SourceRoleCheck.cmake) tells a widget unit by the widget headers it reads.
set(QOVAN_PCH_QT
  QObject QString QStringList QList QHash QMap QSet QVariant QVariantMap QByteArray QDateTime
  QTimeZone QPointer QUrl QFile QDir QTimer QLoggingCategory QCoreApplication QColor QFont QImage
  QPixmap QPainter QKeyEvent QMouseEvent)
set(QOVAN_PCH_WIDGETS QWidget QApplication QLabel QPushButton QLineEdit QVBoxLayout QHBoxLayout
  QHeaderView QTableView)
set(QOVAN_PCH_STD string vector map memory functional)

# qovan_precompile(<target> [QT] [WIDGETS] [GTEST])
function(qovan_precompile target)
  cmake_parse_arguments(ARG "QT;WIDGETS;GTEST" "" "" ${ARGN})
  set(headers ${QOVAN_PCH_STD})
  if(ARG_QT)
    list(APPEND headers ${QOVAN_PCH_QT})
  endif()
  if(ARG_WIDGETS)
    list(APPEND headers ${QOVAN_PCH_WIDGETS})
  endif()
  if(ARG_GTEST)
    list(APPEND headers gtest/gtest.h)
  endif()
  # C++ units only.
  list(TRANSFORM headers PREPEND "$<$<COMPILE_LANGUAGE:CXX>:<")
  list(TRANSFORM headers APPEND "$<ANGLE-R>>")
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
