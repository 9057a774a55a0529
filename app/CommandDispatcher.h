// The command dispatcher that every command runs through.
#pragma once

class CAppContext;
class CDivData;

void RunCommand(const int& code);
void OnBoundaryCommand();
void OnConfigCommand();
void InitApplication();
void DeleteAppContext(CAppContext* context);
void DeleteDivData(CDivData* job);
