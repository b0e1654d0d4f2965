/*
 * Gives tests a QObject whose properties are reached by name through Qt's meta-object system.
 * Properties declared with MEMBER read and write the public fields directly, without a change
 * signal. Items and MoreItems share one getter, so both names yield the same object.
 */
#pragma once

#include "settings/prop_grid_items.h"

#include <QObject>
#include <QStringList>

// A component that publishes one property of every kind the store tells apart.
class TStockSample : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Count MEMBER Count)
    Q_PROPERTY(bool Flag MEMBER Flag)
    Q_PROPERTY(double Ratio MEMBER Ratio)
    Q_PROPERTY(QString Caption MEMBER Caption)
    Q_PROPERTY(QStringList Lines MEMBER Lines)
    Q_PROPERTY(TMood Mood MEMBER Mood)
    Q_PROPERTY(qint64 Big MEMBER Big)
    Q_PROPERTY(QChar Letter MEMBER Letter)
    Q_PROPERTY(QObject* Buddy MEMBER Buddy)
    Q_PROPERTY(TPropGridItems* Items READ ItemsPointer)
    Q_PROPERTY(TPropGridItems* MoreItems READ ItemsPointer)

public:
    enum TMood { moCalm, moBusy, moAway };
    // Registers the enumerators with the meta-object, so a value can be turned into its name and
    // back.
    Q_ENUM(TMood)

    explicit TStockSample(const char* name) { setObjectName(QString::fromLatin1(name)); }

    int Count = 0;
    bool Flag = false;
    double Ratio = 0;
    QString Caption;
    QStringList Lines;
    TMood Mood = moCalm;
    qint64 Big = 0;
    QChar Letter;
    QObject* Buddy = nullptr;
    // Held by value: the pointer both properties return is valid only while this component lives,
    // and must not be deleted.
    TPropGridItems Items;

private:
    TPropGridItems* ItemsPointer() { return &Items; }
};
