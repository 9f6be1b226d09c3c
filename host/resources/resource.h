#ifndef HOST_RESOURCES_RESOURCE_H_
#define HOST_RESOURCES_RESOURCE_H_

// Resource ids of the executable, shared by the resource script and the code that loads them.

// The application icon (an icon group).
#define IDI_APP_ICON 101

#endif  // HOST_RESOURCES_RESOURCE_H_
