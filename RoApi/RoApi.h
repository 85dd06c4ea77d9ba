// The support library in one include: exceptions and the status test, logging, the object handle and the
// asynchronous layer.
#ifndef RO_API_H
#define RO_API_H

#include <RoApi/Exceptions/Exception.h>
#include <RoApi/Logging/Logging.h>
#include <RoApi/Logging/Profile.h>
#include <RoApi/Object.h>
#include <RoApi/Async/AsyncLoop.h>
#include <RoApi/Async/AsyncNotifier.h>
#include <RoApi/Async/AsyncRunner.h>
#include <RoApi/Async/AsyncTimer.h>
#include <RoApi/Async/AsyncUdpSocket.h>

#endif
