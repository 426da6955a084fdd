#pragma once

#include <QStringList>
#include <exception>
#include <functional>
#include <vector>

#include "rowgrid/RowGridModel.h"

class ERowGridColNamesError : public std::exception {
 public:
  const char* what() const noexcept override { return "RowGrid.ColNames[] error"; }
};

// The column names of a grid as a string list. The names live in the column records: the
// list moves names (with their share and object) between columns and never touches the
// cells. A grid whose names were never set still has one column, but Count is 0.
class TColNameStrings {
 public:
  // Names changed: called after every change that should show, unless inside an update.
  TColNameStrings(TRowGridModel& Grid, std::function<void()> Changed)
      : FGrid(Grid), FChanged(std::move(Changed)) {}

  int32_t Count() const { return FHasNames ? FGrid.ColCount() : 0; }
  QString Get(int32_t Index) const;
  QString operator[](int32_t Index) const { return Get(Index); }
  void* GetObject(int32_t Index) const;
  void Put(int32_t Index, const QString& S);
  void PutObject(int32_t Index, void* O);
  void Insert(int32_t Index, const QString& S);
  int32_t Add(const QString& S);
  void Delete(int32_t Index);
  void Clear();
  // Takes the names (and objects, when given) of Source without notifying: they show at the
  // next paint. An empty Source clears.
  void Assign(const QStringList& Source, const std::vector<void*>& Objects = {});
  void Assign(const TColNameStrings& Source);
  QStringList Strings() const;

  // Nested updates notify once, at the end of the outermost one.
  void BeginUpdate();
  void EndUpdate();

 private:
  void SetUpdateState(bool Updating);
  void Notify();
  void CheckIndex(int32_t Index, int32_t Limit) const;
  TColumn& Record(int32_t Index) { return FGrid.Columns()[static_cast<std::size_t>(Index)]; }

  TRowGridModel& FGrid;
  std::function<void()> FChanged;
  bool FHasNames = false;
  bool FUpdating = false;
  int FUpdateCount = 0;
};
