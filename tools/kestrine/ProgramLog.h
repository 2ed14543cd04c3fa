#pragma once

class Logger;

// The program's logs, under the subsystem "com.orvane.kestrine.program".
Logger& ProgramLogLaunch();
Logger& ProgramLogControl();
Logger& ProgramLogSupervisor();
