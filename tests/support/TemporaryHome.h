#pragma once
// A fixture whose program home (TOLVANE_HOME, where the program looks for its Option.ini) is
// a fresh temporary folder, so no settings file from elsewhere leaks into the runs; the
// test's own files go beside it under root_.

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace tolvane::test {

class TemporaryHomeTest : public testing::Test {
protected:
    TemporaryHomeTest() : root_(dir_.path()) { qputenv("TOLVANE_HOME", root_.toLocal8Bit()); }

private:
    QTemporaryDir dir_;

protected:
    const QString root_;
};

}  // namespace tolvane::test
