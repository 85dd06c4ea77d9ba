// The support library in one include: exceptions and the status test, logging, the object handle, the
// asynchronous layer, the observable model and the configuration tree.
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
#include <RoApi/Configuration/Container.h>
#include <RoApi/Configuration/DynamicContainerBase.h>
#include <RoApi/Configuration/Manager.h>
#include <RoApi/Configuration/RawNode.h>
#include <RoApi/Configuration/Value.h>
#include <RoApi/Model/ModelObserver.h>
#include <RoApi/Model/Property.h>
#include <RoApi/Model/ReactivePropertyBase.h>
#include <RoApi/Model/Updater.h>

#endif
