#pragma once

// The platform module: the app in its operating system, device facts, vibration, the share
// sheet and HTTP.
#include "platform/Application.h"
#include "platform/CrashReporter.h"
#include "platform/DeviceInfo.h"
#include "platform/FakeHttpTransport.h"
#include "platform/FakeShareSheet.h"
#include "platform/FileShareSheet.h"
#include "platform/HttpClient.h"
#include "platform/IHttpTransport.h"
#include "platform/IShareSheet.h"
#include "platform/StopSignals.h"
#include "platform/UrlOpener.h"
#include "platform/Vibration.h"
